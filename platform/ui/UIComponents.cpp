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
    registry.Register<Canvas>("Canvas");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<UIEffect>("UIEffect");
    registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Register<ContentSizeFitter>("ContentSizeFitter");
    registry.Register<LayoutElement>("LayoutElement");
}

}  // namespace Engine::UI
