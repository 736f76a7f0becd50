// The application object the engine calls at launch and when the program goes to the
// background or comes back. The game derives its one application from it; the host
// loops (headless, desktop, phone) call these hooks.
#pragma once

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called before the drawing surface exists.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();
};

} // namespace engine
