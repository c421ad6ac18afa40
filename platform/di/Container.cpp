/*
 * Makes declared services on demand: Add files a recipe under each type it provides, and a look-up
 * or Build runs it through Make, which first makes its needs by recursion. A type moves from
 * _declared to _bindings as its recipe runs. _progress and _making track the recursion, so that a
 * cycle is reported instead of recursing without end.
 */
#include "platform/di/Container.h"

#include <algorithm>

namespace Engine::DI {

void Container::Add(Recipe recipe) {
    // All the types are checked before any is stored, so a refused recipe leaves the container as
    // it was.
    for (const auto& key : recipe.provides)
        if (_bindings.count(key) || _declared.count(key))
            throw InvalidOperationException("Type bound twice: " + std::string(recipe.name) +
                                            (key == recipe.provides.front() ? "" : " (as one of its interfaces)"));
    const size_t index = _recipes.size();
    for (const auto& key : recipe.provides) _declared.emplace(key, index);
    _recipes.push_back(std::move(recipe));
    _progress.push_back(Progress::Waiting);
}

const std::any* Container::Find(std::type_index key) const {
    auto it = _bindings.find(key);
    if (it != _bindings.end()) return &it->second;
    auto declared = _declared.find(key);
    if (declared == _declared.end()) return nullptr;
    Make(declared->second);
    it = _bindings.find(key);
    return it == _bindings.end() ? nullptr : &it->second;
}

void Container::Make(size_t index) const {
    if (_progress[index] == Progress::Made) return;
    const Recipe& recipe = _recipes[index];
    if (_progress[index] == Progress::Making) {
        // The services from the first one on the cycle to this one, then back to it.
        auto first = std::find(_making.begin(), _making.end(), index);
        // With A, B and C being made in that order and C needing B, the line ends in "B -> C ->
        // B"; A is left out.
        std::string line = "Services that need each other in a cycle: ";
        for (auto it = first; it != _making.end(); ++it) line += _recipes[*it].name + " -> ";
        line += recipe.name;
        _making.clear();
        throw InvalidOperationException(line);
    }
    _progress[index] = Progress::Making;
    _making.push_back(index);
    for (const std::type_info* need : recipe.needs) {
        if (_bindings.count(*need)) continue;
        auto declared = _declared.find(*need);
        if (declared == _declared.end()) {
            _making.clear();
            throw InvalidOperationException(recipe.name + " needs " + DottedTypeName(*need) +
                                            ", which nothing binds or declares");
        }
        Make(declared->second);
    }
    // Only this call turns the declaration into bindings: the container is logically unchanged.
    auto& self = const_cast<Container&>(*this);
    // Binding refuses a type that is still declared, so the declarations must go before the recipe
    // runs.
    for (const auto& key : recipe.provides) self._declared.erase(key);
    recipe.make(self);
    _making.pop_back();
    _progress[index] = Progress::Made;
}

void Container::Build() const {
    // Make returns at once for a service already made by a look-up or as another's need.
    for (size_t i = 0; i < _recipes.size(); ++i) Make(i);
}

}  // namespace Engine::DI
