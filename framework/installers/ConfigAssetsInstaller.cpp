/*
 * Loads each asset named in the list from the current asset library and lets it bind itself, so
 * the list must be filled through Fields before InstallBindings runs.
 */
#include "framework/installers/ConfigAssetsInstaller.h"

#include "platform/scene/Fields.h"

#include "framework/installers/ConfigAsset.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Oskel {

void ConfigAssetsInstaller::InstallBindings(Engine::DI::Container& container) {
    auto& library = Engine::Current<Engine::AssetLibrary>::Ref();
    for (const std::string& name : _scriptables) {
        Engine::Asset& asset = library.Load(name);
        // Asset and IConfigAsset are unrelated bases that meet only in the concrete class, so the
        // cast has to ask the run-time type.
        auto* bindable = dynamic_cast<IConfigAsset*>(&asset);
        // Assets earlier in the list are already bound when this throws.
        if (!bindable)
            throw Engine::InvalidOperationException("Configuration asset " + name + " (" +
                                                    Engine::ShortTypeName(typeid(asset)) + ") cannot be bound");
        bindable->BindTo(container);
    }
}

void ConfigAssetsInstaller::Fields(Engine::FieldVisitor& v) {
    v.Field("_scriptables", _scriptables);
}

}  // namespace Oskel
