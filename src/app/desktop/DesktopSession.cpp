/*
 * Opens an SDL window with an OpenGL context, builds the game runtime for it, and carries input in
 * and pictures out. beginFrame drains the events, which handle turns into pointer, key and
 * controller calls; present draws scene, interface and controls into one framebuffer, which is
 * copied to a visible window and which picture reads back. The width and height in Impl tie the
 * parts together: pointer positions, control layout and the app's screen size are all in that
 * picture's pixels. Construction order matters, since the renderers come after the GL context and
 * the input source needs the runtime.
 */
#include "app/desktop/DesktopSession.hpp"

#include "app/GameRuntime.hpp"
#include "app/PointerRelay.hpp"
#include "app/desktop/GlHeaders.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/InterfaceRenderer.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/SceneRenderer.hpp"
#include "app/desktop/SdlAudioOutput.hpp"
#include "app/desktop/SdlInput.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/render/ScreenCapture.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace canopy {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Kept ascending, because `fonts` is filled in this order and promises smallest first. By the rule
// given in openWindow, a text of 20 pixels comes from the 26 face.
constexpr float kFontSizes[] = {12, 18, 26, 36};
constexpr float kTouchMillimetres = 9;
constexpr float kMillimetresPerInch = 25.4f;
constexpr float kTouchReferencePixels = 48;

// Seconds from an arbitrary start, so a single value means nothing; the code here uses differences
// between two calls.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

/// Adds the engine services a game runtime needs in a window and does not have yet, in the
/// order they run (input first, so clicks and presses are seen in the same frame).
/// The sound device, or none (silent) when there is no device or sound is off.
std::unique_ptr<AudioOutput> openSound(bool sound) {
    if (!sound) {
        return nullptr;
    }
    // A missing device is reported but is not an error: the null goes on to createGameRuntime just
    // as when sound is off.
    std::unique_ptr<AudioOutput> output = SdlAudioOutput::open();
    if (!output) {
        std::fprintf(stderr, "canopy: no sound device, playing silently (%s)\n", SDL_GetError());
    }
    return output;
}

/// The window's pictures for tools: draws the current frame and writes it.
class Capture : public ScreenCapture {
public:
    explicit Capture(DesktopSession& session) : session_(session) {}
    bool capture(const std::filesystem::path& file) override {
        // picture reads whatever was drawn last, so the current state has to be drawn first. This
        // is a full present: it also adds an entry to the frame statistics and, in a visible
        // window, swaps it.
        session_.present();
        return writePng(file, session_.picture());
    }

private:
    DesktopSession& session_;
};

} // namespace

struct DesktopSession::Impl {
    DesktopOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Which ImGui backends started, so that the destructor shuts down just those.
    bool imguiSdl = false, imguiGl = false;
    std::vector<ImFont*> fonts; // The one typeface at a few sizes, smallest first.
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<InterfaceRenderer> ui;
    // The SdlInput made from this object belongs to the runtime. Members are destroyed in reverse
    // order, which would end the controls before the runtime, so ~Impl resets the runtime by hand
    // first.
    OnScreenControls controls;
    SdlInput* input = nullptr; // Owned by the runtime's TouchControls.
    FrameStats stats;
    bool showStats = false;
    bool controlsWanted = true;  // F2 hides the on-screen controls.
    ScreenInsets controlsInsets; // What the controls were laid out for.
    bool fullscreen = false;
    int width = 0, height = 0; // The picture, in pixels.
    // GL names, all 0 until the first present makes them together.
    GLuint fbo = 0, colour = 0, depth = 0;
    // The size the framebuffer's storage was made for. It lags behind width and height from a
    // resize until the next present, so picture goes by these.
    int fboWidth = 0, fboHeight = 0;
    // Readings of secondsNow: the start of the latest beginFrame (twice, as restartClock moves
    // lastBegin alone) and the end of the latest present.
    double lastBegin = 0, simulationStart = 0, lastPresent = 0;
    double lastFrameTime = 1.0 / 60.0;

    ~Impl();
    void openWindow();
    void resize();
    void ensureTarget();
    Vector2 toPixels(float x, float y) const;
    void handle(const SDL_Event& e, bool& keepRunning);
    void keyPressed(SDL_Scancode key);
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void mouseWheel(const SDL_MouseWheelEvent& e);
    void finger(const SDL_TouchFingerEvent& e, std::uint32_t type);
    void pointerDown(std::int64_t pointer, Vector2 p);
    void pointerMove(std::int64_t pointer, Vector2 p);
    void pointerUp(std::int64_t pointer, Vector2 p);
    float minimumTouchSize() const;
    Vector2 screen() const;
    void followScenarioScreen();
    void updateControls();
    void layoutControls();
};

void DesktopSession::Impl::layoutControls() {
    // The controls get what the insets leave: a 1280 x 720 picture with 40 on the left and right
    // gives a rectangle at x 40, 1200 wide and 720 high. The insets used are kept so that
    // followScenarioScreen can notice a change in them alone.
    const ScreenInsets in = runtime ? runtime->app().safeInsets() : ScreenInsets{};
    controlsInsets = in;
    controls.layout(Rect{in.left, in.top, static_cast<float>(width) - in.left - in.right,
                         static_cast<float>(height) - in.top - in.bottom},
                    minimumTouchSize());
}

void DesktopSession::Impl::updateControls() {
    // The character's controls belong where there is a character: menus go without them, and
    // so does a screen a panel or an advertisement covers. F2 hides them all.
    ControlsSituation situation = OnScreenControls::situationOf(*runtime);
    // F2 can hide the controls but cannot bring them up where the situation has none.
    situation.shown = situation.shown && controlsWanted;
    controls.follow(situation);
}

// Also runs when the DesktopSession constructor throws, since impl_ is complete by then.
// openWindow may have stopped at any step, so each part is checked before it is released, in the
// reverse order of its making.
DesktopSession::Impl::~Impl() {
    // The runtime's services (sound, input) go before the window and SDL they rely on.
    runtime.reset();
    scene.reset();
    // The three names are generated together, so fbo answers for the renderbuffers too. Deleting
    // them needs the GL context, which therefore goes later.
    if (fbo) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
    }
    if (imguiGl) {
        ImGui_ImplOpenGL3_Shutdown();
    }
    if (imguiSdl) {
        ImGui_ImplSDL2_Shutdown();
    }
    if (ImGui::GetCurrentContext()) {
        ImGui::DestroyContext();
    }
    if (context) {
        SDL_GL_DeleteContext(context);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
}

void DesktopSession::Impl::openWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        throw DesktopError(std::string("no window: ") + SDL_GetError());
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // Fingers arrive as fingers only.
    // SDL reads these attributes when it creates the window, so they have to be set before it.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // High density is allowed, so the drawable may have more pixels than the window has units.
    // This is why resize asks for the drawable's size and toPixels scales the mouse.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window = SDL_CreateWindow("Canopy", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window) {
        throw DesktopError(std::string("no window: ") + SDL_GetError());
    }
    const char* glsl = "#version 330 core";
    // Profile and version are read at context creation, so a second attempt with other values can
    // use the same window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // Phones and some embedded drivers only speak OpenGL ES 3.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        // The major version is still 3 from the first attempt, so this asks for ES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        context = SDL_GL_CreateContext(window);
        glsl = "#version 300 es";
    }
    if (!context) {
        throw DesktopError(std::string("no OpenGL 3.3 or ES 3 context: ") + SDL_GetError());
    }
    // contextIsGles and the ImGui backend below both work on the current context.
    SDL_GL_MakeCurrent(window, context);
    if (GlProgram::contextIsGles()) {
        // Some platforms (the browser's WebGL 2) hand out OpenGL ES for any version asked.
        glsl = "#version 300 es";
    }
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings file into the working directory.
    io.IniFilename = nullptr;
    // Checked first because ImGui asserts on a font file it cannot open. Without the file `fonts`
    // stays empty, and the interface renderer is handed an empty list.
    if (std::filesystem::exists(kFontFile)) {
        // The typeface at a few sizes: a text is drawn from the nearest one at or above its
        // size, since letters drawn at a quarter of the size they were made at lose their
        // thin strokes (an "l" or an "i" goes missing in a phone's small labels).
        for (const float size : kFontSizes) {
            fonts.push_back(io.Fonts->AddFontFromFileTTF(kFontFile, size));
        }
    }
    // Both results are stored before either is tested, so if one backend fails, the destructor
    // still shuts down the other.
    imguiSdl = ImGui_ImplSDL2_InitForOpenGL(window, context);
    imguiGl = ImGui_ImplOpenGL3_Init(glsl);
    if (!imguiSdl || !imguiGl) {
        throw DesktopError("the interface backend did not start");
    }
}

// SDL gives the mouse in window units. In a window 1280 wide with a picture 2560 wide, x 300
// becomes 600. A hidden window's picture has the size from the options, and its positions pass
// unchanged.
Vector2 DesktopSession::Impl::toPixels(float x, float y) const {
    if (options.hidden) {
        return {x, y};
    }
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    return {x * static_cast<float>(width) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(height) / static_cast<float>(std::max(wh, 1))};
}

void DesktopSession::Impl::resize() {
    if (options.hidden) {
        width = options.width;
        height = options.height;
    } else {
        SDL_GL_GetDrawableSize(window, &width, &height);
    }
    // A size of zero would break the scaling and the framebuffer, so both sides stay at least 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The app learns the size before the controls are laid out. The constructor calls resize after
    // creating the runtime, so the first size reaches the app as well.
    if (runtime) {
        runtime->app().setScreenSize(width, height);
    }
    layoutControls();
}

// Works the other way round from resize: here the app's screen size is the source, and the picture
// and the window follow it.
void DesktopSession::Impl::followScenarioScreen() {
    // A scenario's `screen W H` sets the size of the picture it takes.
    const int w = std::max(runtime->app().screenWidth(), 1);
    const int h = std::max(runtime->app().screenHeight(), 1);
    if (w != width || h != height) {
        width = w;
        height = h;
        if (!options.hidden) {
            SDL_SetWindowSize(window, w, h);
        }
        layoutControls();
    } else if (!(runtime->app().safeInsets() == controlsInsets)) {
        layoutControls(); // `screen W H L T R B` changes the insets alone.
    }
}

// Makes the framebuffer on first use and gives it new storage, under the same names, when the
// picture's size has changed; with the size unchanged it returns at once.
void DesktopSession::Impl::ensureTarget() {
    if (fbo && fboWidth == width && fboHeight == height) {
        return;
    }
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw DesktopError("the offscreen picture cannot be made");
    }
    // Recorded after the completeness check, so a size that failed is not taken for a finished one
    // on the next call.
    fboWidth = width;
    fboHeight = height;
}

// A press goes to the first taker: the on-screen controls, then PointerRelay, then the interface.
// The input layer hears the position before that, whoever takes the press.
void DesktopSession::Impl::pointerDown(std::int64_t pointer, Vector2 p) {
    input->pointerMoved(pointer, p);
    if (controls.press(pointer, p) || PointerRelay::pressOverWidgets(*runtime, pointer, p)) {
        return;
    }
    runtime->service<Interface>().pointerDown(pointer, p);
}

// Moves and releases go to both interface layers, since nothing here records which of them took
// the press.
void DesktopSession::Impl::pointerMove(std::int64_t pointer, Vector2 p) {
    input->pointerMoved(pointer, p);
    runtime->service<ImmediateGui>().pointerMove(pointer, p);
    runtime->service<Interface>().pointerMove(pointer, p);
}

void DesktopSession::Impl::pointerUp(std::int64_t pointer, Vector2 p) {
    input->pointerMoved(pointer, p);
    runtime->service<ImmediateGui>().pointerUp(pointer);
    runtime->service<Interface>().pointerUp(pointer, p);
}

float DesktopSession::Impl::minimumTouchSize() const {
    // About 9 mm at the screen's density; where the density is unknown, 48 reference pixels.
    float dpi = 0;
    if (window &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        const float pixelsPerPoint =
            static_cast<float>(width) / static_cast<float>(std::max(ww, 1));
        // At 96 dots per inch with one pixel per window unit this is 9 / 25.4 * 96, about 34
        // pixels; with two pixels per unit it is about 68.
        return kTouchMillimetres / kMillimetresPerInch * dpi * pixelsPerPoint;
    }
    return kTouchReferencePixels * canvasScale(screen());
}

Vector2 DesktopSession::Impl::screen() const {
    return {static_cast<float>(width), static_cast<float>(height)};
}

void DesktopSession::Impl::handle(const SDL_Event& e, bool& keepRunning) {
    switch (e.type) {
    case SDL_QUIT:
        keepRunning = false;
        break;
    case SDL_WINDOWEVENT:
        // SDL sends this event for changes made by the player and for those made by
        // SDL_SetWindowSize, so requestWindowSize takes effect here too.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resize();
        }
        break;
    case SDL_KEYDOWN:
        // The keys are toggles: a held key's repeats would flip them back and forth.
        if (!e.key.repeat) {
            keyPressed(e.key.keysym.scancode);
        }
        break;
    case SDL_MOUSEMOTION:
        // Mouse events that SDL makes up from touches are dropped here as well as by the hint in
        // openWindow; otherwise one finger would act as two pointers. The mouse itself is pointer
        // -1.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            pointerMove(-1,
                        toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        mouseWheel(e.wheel);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        finger(e.tfinger, e.type);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        input->handleControllerEvent(e);
        break;
    default:
        break;
    }
}

/// F3 shows the frame figures, F11 switches to full screen and back, F2 the touch controls.
void DesktopSession::Impl::keyPressed(SDL_Scancode key) {
    if (key == SDL_SCANCODE_F3) {
        showStats = !showStats;
    } else if (key == SDL_SCANCODE_F11) {
        fullscreen = !fullscreen;
        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // The picture takes the new size at once, without waiting for the window's event.
        resize();
    } else if (key == SDL_SCANCODE_F2) {
        controlsWanted = !controlsWanted;
    } else if (key == SDL_SCANCODE_F4) {
        scene->setTriggerColumns(!scene->triggerColumns());
    }
}

/// The left button is the pointer's press; the others reach the input layer only.
void DesktopSession::Impl::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    const Vector2 p = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
    const int button = e.button == SDL_BUTTON_LEFT     ? 0
                       : e.button == SDL_BUTTON_RIGHT  ? 1
                       : e.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
    if (down && button == 0) {
        pointerDown(-1, p);
    } else if (button == 0) {
        pointerUp(-1, p);
    } else {
        input->pointerMoved(-1, p);
    }
    // Comes after the position and the press have been passed on; finger and click keep the same
    // order.
    input->pointerButton(-1, button, down);
}

void DesktopSession::Impl::mouseWheel(const SDL_MouseWheelEvent& e) {
    // Rolled away from the player or pushed left (a tilting wheel, a touchpad's sideways
    // swipe) scrolls toward the start; a flipped wheel reports its motion mirrored.
    const float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // A wheel rolled away by one step gives preciseY 1 and so +1. A flipped wheel reports -1 for
    // the same roll, which the factor turns back to +1. A push to the left has preciseX -1 and
    // also gives +1.
    runtime->service<Interface>().wheel(
        toPixels(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY)),
        flip * (e.preciseY - e.preciseX));
}

void DesktopSession::Impl::finger(const SDL_TouchFingerEvent& e, std::uint32_t type) {
    // SDL gives finger positions as fractions of the window, so they scale by the picture
    // directly: 0.5 of a width of 1280 is 640.
    const Vector2 p{e.x * static_cast<float>(width), e.y * static_cast<float>(height)};
    // Clearing the top bit keeps the id from being negative, so a finger cannot be mistaken for
    // the mouse's -1.
    const auto id = static_cast<std::int64_t>(e.fingerId & 0x7fffffffffffffff);
    if (type == SDL_FINGERDOWN) {
        pointerDown(id, p);
        input->pointerButton(id, 0, true);
    } else if (type == SDL_FINGERMOTION) {
        pointerMove(id, p);
    } else {
        pointerUp(id, p);
        input->pointerButton(id, 0, false);
    }
}

DesktopSession::DesktopSession(const RuntimeOptions& runtimeOptions, const DesktopOptions& options)
    : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.options = options;
    // Comes first: it makes the GL context current and fills `fonts`, which the renderers below
    // are given.
    s.openWindow();
    s.scene = std::make_unique<SceneRenderer>(runtimeOptions.assetDir);
    // The callback holds a plain pointer to the scene renderer, so that renderer must not be
    // replaced while the interface renderer is in use.
    s.ui = std::make_unique<InterfaceRenderer>(
        s.fonts, [scene = s.scene.get()](const AssetRef<Picture>& picture) -> unsigned {
            return scene->pictures().forInterface(picture);
        });
    // A hidden session is silent whatever `sound` says.
    s.runtime = createGameRuntime(
        runtimeOptions, options.scenario ? GameRuntimeKind::Scenario : GameRuntimeKind::Play,
        openSound(options.sound && !options.hidden));
    // The capture service keeps a reference to this session. That holds because the session cannot
    // be copied or moved and its runtime ends with it.
    s.runtime->addService(std::unique_ptr<ScreenCapture>(std::make_unique<Capture>(*this)));
    auto input = std::make_unique<SdlInput>(s.controls);
    // The plain pointer is taken before ownership moves to TouchControls. It is valid as long as
    // the runtime, which is what the event handlers rely on.
    s.input = input.get();
    s.runtime->service<TouchControls>().addSource(std::move(input));
    s.resize();
    // Starts the clocks here, so that the first frame time does not count from zero or include the
    // start-up above.
    s.lastBegin = s.lastPresent = secondsNow();
}

DesktopSession::~DesktopSession() = default;

Runtime& DesktopSession::runtime() {
    return *impl_->runtime;
}
const FrameStats& DesktopSession::stats() const {
    return impl_->stats;
}
const RenderFigures& DesktopSession::sceneFigures() const {
    return impl_->scene->figures();
}
OnScreenControls& DesktopSession::controls() {
    return impl_->controls;
}
const InterfaceRenderer& DesktopSession::interfaceRenderer() const {
    return *impl_->ui;
}
Vector2 DesktopSession::screenSize() const {
    return {static_cast<float>(impl_->width), static_cast<float>(impl_->height)};
}

bool DesktopSession::startScene(const std::optional<std::string>& name) {
    Runtime& r = *impl_->runtime;
    const bool known = name ? r.scenes().load(*name) : r.scenes().load(0);
    if (known) {
        r.frame(0); // Frame 0 only performs the load, as in the headless run.
    }
    return known;
}

// Press and release happen in one call with no frame between them. The point skips toPixels, so it
// has to be in the picture's pixels already.
void DesktopSession::click(Vector2 point) {
    impl_->pointerDown(-1, point);
    impl_->input->pointerButton(-1, 0, true);
    impl_->pointerUp(-1, point);
    impl_->input->pointerButton(-1, 0, false);
}

void DesktopSession::setSafeInsets(const ScreenInsets& insets) {
    if (!(insets == impl_->runtime->app().safeInsets())) {
        // layoutControls reads the insets from the app, so they are set there first.
        impl_->runtime->app().setSafeInsets(insets);
        impl_->layoutControls();
    }
}

void DesktopSession::requestWindowSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
}

bool DesktopSession::beginFrame() {
    Impl& s = *impl_;
    bool keepRunning = true;
    SDL_Event e;
    // The whole queue is drained even after a quit event; the caller learns of the quit from the
    // return value.
    while (SDL_PollEvent(&e)) {
        if (s.imguiSdl) {
            ImGui_ImplSDL2_ProcessEvent(&e);
        }
        s.handle(e, keepRunning);
    }
    // After the events, so that an F2 pressed just now already counts in this frame.
    s.updateControls();
    const double now = secondsNow();
    // Measured from one beginFrame to the next, so it includes the previous frame's drawing and
    // any wait for the display. The floor of 0.1 ms keeps the frame time above zero.
    s.lastFrameTime = std::max(now - s.lastBegin, 1e-4);
    s.lastBegin = now;
    s.simulationStart = now;
    return keepRunning;
}

void DesktopSession::restartClock() {
    impl_->lastBegin = secondsNow();
}

double DesktopSession::frameTime() {
    return impl_->options.fixedFrameTime ? *impl_->options.fixedFrameTime : impl_->lastFrameTime;
}

void DesktopSession::present() {
    Impl& s = *impl_;
    const double drawStart = secondsNow();
    if (s.options.scenario) {
        // A scenario runs frames without the window's own loop.
        s.followScenarioScreen();
        s.updateControls();
    }
    s.ensureTarget();
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    s.scene->render(*s.runtime, s.width, s.height);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The interface works in the picture's pixels, as widget rectangles and the pointer do.
    io.DisplaySize = ImVec2(static_cast<float>(s.width), static_cast<float>(s.height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
    // The background list takes drawing without any ImGui window. What is added later lies on top:
    // the interface, then the controls, then the figures.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const Vector2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
    s.ui->draw(*s.runtime, list, screen);
    s.ui->drawControls(s.controls, list);
    if (s.showStats) {
        s.ui->drawFrameStats(s.stats, s.scene->figures(), list);
    }
    ImGui::Render();
    // Bound again so that the interface lands on the scene's picture, whatever was bound in
    // between.
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (!s.options.hidden) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Source and target rectangles are the same size, so nothing is scaled. The window gets a
        // copy, and the framebuffer still holds the picture for a later read; the back buffer's
        // content is undefined after a swap.
        glBlitFramebuffer(0, 0, s.width, s.height, 0, 0, s.width, s.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SDL_GL_SwapWindow(s.window);
    }
    if (s.options.finishEachFrame) {
        glFinish();
    }
    const double end = secondsNow();
    // The first three figures are present to present, beginFrame to drawing, and drawing alone. If
    // the last present ended at 0 ms, this frame began at 1, drew from 5 and ended at 16, they are
    // 16, 4 and 11. The swap lies inside the drawing time, so a wait for the display counts there.
    s.stats.add(end - s.lastPresent, drawStart - s.simulationStart, end - drawStart,
                RuntimeInternals(*s.runtime).lastHookTimes().total());
    s.lastPresent = end;
}

RgbaImage DesktopSession::picture() const {
    const Impl& s = *impl_;
    RgbaImage image;
    // Before the first present there is no framebuffer, and the caller gets a default image with
    // no pixels read.
    if (!s.fbo) {
        return image;
    }
    image.width = s.fboWidth;
    image.height = s.fboHeight;
    // The cast comes first, so the whole product is computed in size_t and a large picture does
    // not overflow int.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run from the bottom; pictures run from the top.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
    // row stays where it is.
    for (int y = 0; y < image.height / 2; ++y) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         image.pixels.begin() +
                             static_cast<std::ptrdiff_t>((image.height - 1 - y) * row));
    }
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        image.pixels[i] = 255; // The picture is opaque whatever the interface blended into alpha.
    }
    return image;
}

} // namespace canopy
