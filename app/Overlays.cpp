/*
 * Puts three helpers into a session's scene: a frame-time display, a save warning and a touch
 * joystick. Each function makes its object through the scene, and the caller then steers it by
 * what it passed in or got back. The save warning asks its callback on each GUI pass, while the
 * joystick is pushed input events through subscriptions. AddJoystick looks up an existing canvas,
 * so it has to run once the scene is loaded.
 */
#include "app/Overlays.h"

#include "app/GameSession.h"
#include "framework/input/IInputService.h"
#include "framework/ui/FPSDisplay.h"
#include "framework/ui/Joystick.h"
#include "framework/ui/JoystickView.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace Varnik::App {

namespace {

class SaveNotice : public Engine::Component, public Engine::IGuiDrawer {
public:
    std::string TypeName() const override { return "SaveNotice"; }
    void OnEnable() override { Engine::Gui::Register(*this); }
    void OnDisable() override { Engine::Gui::Unregister(*this); }
    // Gui::Register was given this object by reference, so the registration must not outlast the
    // component.
    void OnDestroy() override { Engine::Gui::Unregister(*this); }
    void OnGUI() override {
        // AddSaveNotice sets the callback only after AddComponent returns, and calling an empty
        // std::function throws, so an unset one counts as nothing to report.
        if (!unsaved || !unsaved()) return;
        const auto& screen = Engine::UI::Screen::Main();
        const int w = screen.Width(), h = screen.Height();
        // Two percent of the height in whole pixels: at 1080 the size is 21 and the label spans
        // 1038 to 1059, one line above the bottom edge.
        const int size = h * 2 / 100;
        Engine::GuiStyle style;
        style.alignment = Engine::UI::TextAnchor::LowerCenter;
        style.fontSize = size;
        style.textColor = {0.4f, 0.05f, 0.1f, 1.0f};
        Engine::Gui::Label({0, float(h - 2 * size), float(w), float(size)}, "Progress not saved", style);
    }

    std::function<bool()> unsaved;
};

}  // namespace

Engine::GameObject* AddFpsDisplay(GameSession& session, bool visible) {
    auto& scene = session.GetRuntime().GetScene();
    Engine::GameObject* object = scene.CreateGameObject("FPSDisplay");
    object->AddComponent<Oskel::FPSDisplay>();
    object->SetActive(visible);
    return object;
}

void AddSaveNotice(GameSession& session, std::function<bool()> unsaved) {
    Engine::GameObject* object = session.GetRuntime().GetScene().CreateGameObject("SaveNotice");
    object->AddComponent<SaveNotice>()->unsaved = std::move(unsaved);
}

std::vector<Engine::Rx::DisposablePtr> AddJoystick(GameSession& session) {
    auto& scene = session.GetRuntime().GetScene();
    Engine::GameObject* canvas = scene.Find("Scene/Canvas");
    if (!canvas || !canvas->GetComponent<Engine::UI::Canvas>())
        throw Engine::DataError("scene.json: the joystick needs the object \"Canvas\" with a Canvas");
    Engine::GameObject* root = Engine::Instantiate(session.Prefabs().Load("prefabs/ui/joystick.json"), canvas);
    auto* joystick = root->GetComponent<Oskel::Joystick>();
    if (!joystick) throw Engine::DataError("prefabs/ui/joystick.json: the root has no Joystick");
    joystick->SetEnable(true);

    auto& input = session.Resolve<Oskel::IInputService>();
    // The subscriptions can outlive the joystick, so each event asks the Ref again and is dropped
    // once it gives null.
    Engine::Ref<Oskel::Joystick> ref(joystick);
    auto forward = [ref](void (Oskel::Joystick::*handler)(const Oskel::IDeviceInputData&)) {
        return [ref, handler](const Oskel::IDeviceInputData* data) {
            if (auto* j = ref.Get()) (j->*handler)(*data);
        };
    };
    return {input.TouchStarted().Subscribe(forward(&Oskel::Joystick::OnTouchStarted)),
            input.Touched().Subscribe(forward(&Oskel::Joystick::OnTouched)),
            input.TouchEnded().Subscribe(forward(&Oskel::Joystick::OnTouchEnded))};
}

}  // namespace Varnik::App
