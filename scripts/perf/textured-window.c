/* The empty window of the memory comparison plus one small textured quad drawn with
   premultiplied blending, once without and once with a stencil test, every frame: what
   Mesa's software renderer spends (its shader compiler and the code it generates) on any
   textured drawing at all, before the first picture of a game. Built and measured with
   gcc -O2 -o /tmp/textured-window scripts/perf/textured-window.c \
     $(sdl2-config --cflags --libs) -lGLESv2
   then run as one more NAME=CMD group of side-by-side.py (docs/performance.md). */
#include <GLES2/gl2.h>
#include <SDL.h>
static GLuint sh(GLenum k, const char* s) {
    GLuint x = glCreateShader(k);
    glShaderSource(x, 1, &s, 0);
    glCompileShader(x);
    return x;
}
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow("tex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 636,
                                     942, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w)
        return 2;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c)
        return 3;
    SDL_GL_SetSwapInterval(1);
    GLuint p = glCreateProgram();
    glAttachShader(p, sh(GL_VERTEX_SHADER, "attribute vec2 a; varying vec2 v; void main(){ v = a * "
                                           "0.5 + 0.5; gl_Position = vec4(a * 0.5, 0.0, 1.0); }"));
    glAttachShader(
        p, sh(GL_FRAGMENT_SHADER, "precision mediump float; varying vec2 v; uniform sampler2D t; "
                                  "void main(){ gl_FragColor = texture2D(t, v); }"));
    glBindAttribLocation(p, 0, "a");
    glLinkProgram(p);
    glUseProgram(p);
    static unsigned char px[64 * 64 * 4];
    for (int i = 0; i < 64 * 64 * 4; ++i)
        px[i] = (unsigned char)(i * 7);
    GLuint tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    static const float q[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, q);
    glEnableVertexAttribArray(0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int quit = 0; !quit;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                quit = 1;
        Uint32 t0 = SDL_GetTicks();
        glClearColor(0.2f, 0.6f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_STENCIL_TEST);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(w);
        Uint32 spent = SDL_GetTicks() - t0;
        if (spent < 16)
            SDL_Delay(16 - spent);
    }
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
