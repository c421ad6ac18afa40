#pragma once
#include <string>

#include "platform/scene/Fields.h"
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// A designer-edited configuration object (level list, rewards, upgrade tables): stored fields
// declared in Fields(), loaded from a data file by AssetLibrary.
class Asset : public Serializable {
public:
    ~Asset() override = default;

    // The file's "name", or the file name without its extension.
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    std::string _name;
};

using AssetRegistry = TypeRegistry<Asset>;

}  // namespace Engine
