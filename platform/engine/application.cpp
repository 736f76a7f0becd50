// The one application object and the drawing-surface attributes it asks for.
#include "platform/engine/application.h"

namespace engine {

namespace {

Application* g_application = nullptr;
GLContextAttrs g_attrs;

} // namespace

Application::Application() {
    g_application = this;
}

Application::~Application() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

Application* Application::getInstance() {
    return g_application;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_attrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return g_attrs;
}

} // namespace engine
