/*
 * Keeps cards by name in one map that adding writes and lookup reads.
 */
#include "platform/ui/SpriteArt.h"

#include <map>

namespace Engine::UI {

namespace {
// Built on the first call, so static initialisers elsewhere can add cards.
std::map<std::string, CardArt, std::less<>>& Cards() {
    static std::map<std::string, CardArt, std::less<>> cards;
    return cards;
}
}  // namespace

void SpriteArt::AddCard(const std::string& name, CardArt card) { Cards()[name] = std::move(card); }

const CardArt* SpriteArt::Card(std::string_view name) {
    auto it = Cards().find(name);
    return it == Cards().end() ? nullptr : &it->second;
}

}  // namespace Engine::UI
