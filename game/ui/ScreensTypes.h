#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The screens' components and the canvas installer, by the class names data files use.
void RegisterScreensComponents(Engine::ComponentRegistry& registry);

// The canvas and its screens.
void InstallScreens(Oskel::Features& features);

}  // namespace Varnik
