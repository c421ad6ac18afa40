/*
 * Hands the UI component classes to the registry the caller passes in. Only the type is given, so
 * no name is spelled out here, and a component added to this folder becomes loadable through a
 * Register line of its own.
 */
#include "platform/ui/UIComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEffect.h"

namespace Engine::UI {

void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<UIEffect>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
    registry.Register<ContentSizeFitter>();
    registry.Register<LayoutElement>();
}

}  // namespace Engine::UI
