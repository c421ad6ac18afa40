#pragma once
#include <map>
#include <string>

#include "platform/store/TextKeyValueStore.h"

namespace Engine::Web {

// The page's localStorage as the save's text storage: each entry under "<prefix><key>", so the
// game shares the origin's storage with nothing it would mistake for its own. Kept by the browser
// per origin across reloads; a private window, a full quota or storage switched off makes writes
// fail, which the store turns into "progress not saved".
class LocalStorage final : public ITextStorage {
public:
    explicit LocalStorage(std::string prefix = "varnik/") : _prefix(std::move(prefix)) {}

    std::map<std::string, std::string> LoadAll() const override;
    bool Write(const std::string& name, const std::string& text) override;
    bool Remove(const std::string& name) override;

private:
    std::string _prefix;
};

}  // namespace Engine::Web
