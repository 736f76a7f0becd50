/*
 * Draws batches of textured quads through OpenGL ES 2 with one shader program, a fixed index
 * buffer and a vertex buffer refilled for each draw. A frame goes straight into the window or into
 * an offscreen picture kept between frames, so that damaged areas alone can be redrawn.
 * onBeginFrame picks the destination, onRedraw and onRedrawArea clear what will be drawn, batches,
 * clips and scissors follow, and onEndFrame copies the offscreen picture to the window. The bound
 * texture, blend function and threshold are remembered to skip repeated GL calls, so code that
 * changes them directly must update or reset that memory.
 */
#include "platform/render/gles2/gles2_renderer.h"

#include "platform/base/log.h"
#include "platform/render/frame_record.h"
#include "platform/render/pixel_packing.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine {

namespace {

// GLushort indices reach 65536 vertices: 16383 quads per draw call at most.
constexpr std::size_t kMaxQuadsPerDraw = 16383;
// Fixed attribute slots, tied to the shader's names in link(), so the vertex layout can be set
// without asking the program.
constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;
// Below every alpha: nothing is discarded.
constexpr float kNoThreshold = -1.0f;

// u_projection holds the scale in xy and the offset in zw, enough for a flat view. A design 800
// wide starting at 0 gives 2/800 and -1, so x = 400 lands at 0, the middle.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Texels and vertex colours are both premultiplied, so one multiply gives the colour.
// While a stencil mask is written, texels at or below the threshold leave no mark.
constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = c;
}
)";

// Returns 0 on failure, after logging the driver's message; the constructor takes 0 as "no
// shader".
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 1024> info{};
        glGetShaderInfoLog(shader, GLsizei(info.size()), nullptr, info.data());
        log(std::string("gles2: shader does not compile: ") + info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(GLuint vs, GLuint fs) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slots take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::array<char, 1024> info{};
        glGetProgramInfoLog(program, GLsizei(info.size()), nullptr, info.data());
        log(std::string("gles2: shader program does not link: ") + info.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// `pixels` nullptr leaves the contents undefined (a picture to draw into). RGBA8 unless
// told otherwise.
GLuint makeTexture(int width, int height, const void* pixels, GLint filter = GL_LINEAR,
                   GLenum format = GL_RGBA, GLenum type = GL_UNSIGNED_BYTE) {
    // The new texture stays bound on return, so a caller in mid-frame has to bring boundTexture_
    // up to date.
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Non-power-of-two sizes are fine in ES 2 with clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are packed without padding. With GL's default alignment of 4, a 16-bit picture 3 pixels
    // wide (6 bytes a row) would be read as if each row took 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // ES 2 wants the internal format to equal the pixel format, so one parameter serves both.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, pixels);
    return id;
}

// The bound vertex buffer holds Vertex records: where each attribute reads them.
void pointAttributesAtVertices() {
    // With a vertex buffer bound, the last argument is a byte offset into it, not an address.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

} // namespace

// Scales a world rect into the viewport and rounds outwards, so a pixel that is partly covered is
// included. With 2 pixels per unit and both origins at 0, x from 10.25 to 20.25 becomes 20.5 to
// 40.5, then a box at 20 with width 21. An empty design rect gives a default box, as there is no
// scale to divide by.
PixelBox worldRectToPixels(const Rect& world, const Rect& viewportPixels, const Rect& designRect) {
    if (designRect.size.width <= 0.0f || designRect.size.height <= 0.0f) {
        return {};
    }
    const float sx = viewportPixels.size.width / designRect.size.width;
    const float sy = viewportPixels.size.height / designRect.size.height;
    const float x0 = viewportPixels.origin.x + (world.minX() - designRect.origin.x) * sx;
    const float y0 = viewportPixels.origin.y + (world.minY() - designRect.origin.y) * sy;
    const float x1 = viewportPixels.origin.x + (world.maxX() - designRect.origin.x) * sx;
    const float y1 = viewportPixels.origin.y + (world.maxY() - designRect.origin.y) * sy;
    // A tiny epsilon keeps 0.5 * 200 = 100.00001 from spilling into the next pixel.
    constexpr float kEps = 1e-3f;
    PixelBox box;
    box.x = int(std::floor(std::min(x0, x1) + kEps));
    box.y = int(std::floor(std::min(y0, y1) + kEps));
    box.width = std::max(0, int(std::ceil(std::max(x0, x1) - kEps)) - box.x);
    box.height = std::max(0, int(std::ceil(std::max(y0, y1) - kEps)) - box.y);
    return box;
}

GLenum glBlendFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached just by a value outside the cases above.
    return GL_ONE;
}

// Needs a current GL context. If a shader fails, program_ stays 0 and the drawing methods return
// early, so the game runs on without a picture instead of issuing calls with no program.
Gles2Renderer::Gles2Renderer() : alive_(std::make_shared<bool>(true)) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs != 0 && fs != 0) {
        program_ = link(vs, fs);
    }
    if (vs != 0) {
        // A shader attached to a program is only marked here; GL frees it together with the
        // program.
        glDeleteShader(vs);
    }
    if (fs != 0) {
        glDeleteShader(fs);
    }
    if (program_ == 0) {
        return;
    }
    uProjection_ = glGetUniformLocation(program_, "u_projection");
    uTexture_ = glGetUniformLocation(program_, "u_texture");
    uThreshold_ = glGetUniformLocation(program_, "u_alphaThreshold");

    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        // Corners arrive bottom-left, bottom-right, top-left, top-right.
        const auto base = GLushort(q * 4);
        // Two triangles share the middle edge: quad 2 has base 8 and gives 8, 9, 10 and 10, 9, 11.
        // The last quad ends at vertex 65531, which still fits a GLushort.
        const std::array<GLushort, 6> tri{GLushort(base),     GLushort(base + 1),
                                          GLushort(base + 2), GLushort(base + 2),
                                          GLushort(base + 1), GLushort(base + 3)};
        std::copy(tri.begin(), tri.end(), indices.begin() + std::ptrdiff_t(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);

    // Stands in where a quad has no usable texture: white times the vertex colour leaves the
    // vertex colour.
    constexpr std::array<std::uint8_t, 4> kWhite{255, 255, 255, 255};
    white_ = makeTexture(1, 1, kWhite.data());
}

Gles2Renderer::~Gles2Renderer() {
    *alive_ = false;
    // Here and below a name of 0 means the object was never made, as after a failed program.
    releaseTarget();
    if (white_ != 0) {
        glDeleteTextures(1, &white_);
    }
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// Uploads a texture the first time it is drawn and returns its GL name; later calls find the name
// in backendHandle.
GLuint Gles2Renderer::textureFor(Texture2D* texture) {
    if (texture != nullptr && texture->backendHandle != 0) {
        return GLuint(texture->backendHandle);
    }
    // The size check keeps glTexImage2D from reading past the end of a short pixel buffer; it
    // counts 4 bytes a pixel.
    if (texture == nullptr || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
        texture->pixels().size() <
            std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) * 4) {
        return white_;
    }
    // A picture of one colour samples the same from a single pixel; an opaque one (a
    // background) goes up as dithered 16-bit colour.
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    GLuint id = 0;
    if (texture->isOneColour()) {
        id = makeTexture(1, 1, texture->pixels().data());
    } else if (isOpaque(texture->pixels())) {
        // 16-bit colour (see pixel_packing.h): half the memory.
        id = makeTexture(w, h, packRgb565Dithered(texture->pixels(), w, h).data(), GL_LINEAR,
                         GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    } else {
        id = makeTexture(w, h, texture->pixels().data());
    }
    // The handle makes later calls return at the top, so they no longer depend on the pixels
    // dropped below.
    texture->backendHandle = id;
    // A texture outliving the context (released at exit) must not touch GL.
    texture->backendRelease = [alive = alive_](std::uintptr_t handle) {
        if (*alive) {
            auto name = GLuint(handle);
            glDeleteTextures(1, &name);
        }
    };
    // GL has its own copy now; the decoded pixels would only double the memory.
    texture->dropPixels();
    // makeTexture has bound the new texture, so the remembered binding must follow, or submitBatch
    // could skip a bind it needs.
    boundTexture_ = id;
    return id;
}

// Sends the uniform only on a change. It goes to the program in use, so glUseProgram must have run
// first.
void Gles2Renderer::setThreshold(float t) {
    if (t != threshold_) {
        threshold_ = t;
        glUniform1f(uThreshold_, t);
    }
}

void Gles2Renderer::onBeginFrame(const Size& framePixels, const Rect& viewportPixels,
                                 const Rect& designRect) {
    // Kept for the whole frame: onRedrawArea and onScissor turn world rects into pixels with the
    // viewport and design rect.
    frame_ = framePixels;
    viewport_ = viewportPixels;
    design_ = designRect;
    if (program_ == 0) {
        return;
    }
    // A window that keeps its picture is itself the kept picture: no offscreen copy.
    direct_ = keepsLastFrame() && window_.kept();
    if (direct_) {
        // The offscreen picture has no use while the window keeps its own, so its memory is given
        // back.
        releaseTarget();
        if (window_.stale()) {
            forgetLastFrame(); // its picture is in doubt: redraw all of it
        }
    }
    // When the target cannot be made this is false, and the frame is drawn into the window
    // instead.
    offscreen_ =
        keepsLastFrame() && !direct_ &&
        ensureTarget(int(std::lround(framePixels.width)), int(std::lround(framePixels.height)));
    damageClip_ = false;
    redrawnWhole_ = false;
    redrawnParts_.clear();
    if (!offscreen_ && !direct_) {
        // Straight into the window: an overlay over the game's frame, or a whole frame.
        window_.drewOverWindow();
    }
    // Comes after ensureTarget, which leaves framebuffer 0, the window, bound when it builds a new
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? target_ : 0);
    glViewport(GLint(std::lround(viewportPixels.origin.x)),
               GLint(std::lround(viewportPixels.origin.y)),
               GLsizei(std::lround(viewportPixels.size.width)),
               GLsizei(std::lround(viewportPixels.size.height)));
    // glClear obeys the scissor test and the colour and stencil masks, so whatever earlier drawing
    // left in them must be reset before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    // Drawing into the kept picture clears in onRedraw, only what is redrawn.
    if (clearOnBegin_ && !keepsLastFrame()) {
        glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glEnable(GL_BLEND);
    // Other GL code may have set its own blend function since the last frame, so the first batch
    // must set it again.
    blendKnown_ = false;

    glUseProgram(program_);
    // A design rect with no size would otherwise divide by zero.
    const float w = designRect.size.width > 0 ? designRect.size.width : 1.0f;
    const float h = designRect.size.height > 0 ? designRect.size.height : 1.0f;
    // Maps the design rect's edges to -1 and 1. With origin -100 and width 400 the scale is 0.005
    // and the offset -0.5, so x = -100 gives -1 and x = 300 gives 1.
    glUniform4f(uProjection_, 2.0f / w, 2.0f / h, -1.0f - 2.0f * designRect.origin.x / w,
                -1.0f - 2.0f * designRect.origin.y / h);
    glUniform1i(uTexture_, 0);
    // Differs from kNoThreshold, so the call below does send the uniform.
    threshold_ = -2.0f;
    setThreshold(kNoThreshold);
    glActiveTexture(GL_TEXTURE0);
    boundTexture_ = 0;

    // Both buffers stay bound through the frame; submitBatch and copyTargetToWindow fill and draw
    // from them without binding them again.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
}

// Makes sure an offscreen picture of this size exists, reusing the present one when the size
// matches. A new size throws the old picture away.
bool Gles2Renderer::ensureTarget(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (target_ != 0 && width == targetWidth_ && height == targetHeight_) {
        return true;
    }
    releaseTarget();
    // Nearest filtering, because the picture is copied to the window pixel for pixel.
    targetColor_ = makeTexture(width, height, nullptr, GL_NEAREST);
    // A texture must not stay bound for sampling while it is being drawn into.
    glBindTexture(GL_TEXTURE_2D, 0);
    boundTexture_ = 0;
    glGenRenderbuffers(1, &targetStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, targetStencil_);
    // Eight stencil bits match the clip depths 1 to 8 that onBeginClipMask accepts.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glGenFramebuffers(1, &target_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              targetStencil_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log("gles2: no offscreen picture with a stencil buffer; every frame is drawn whole");
        releaseTarget();
        redrawOnlyChanges_ = false;
        return false;
    }
    targetWidth_ = width;
    targetHeight_ = height;
    // The new picture's contents are undefined, so onRedraw has to clear and redraw all of it
    // once.
    targetFresh_ = true;
    return true;
}

void Gles2Renderer::releaseTarget() {
    if (target_ != 0) {
        glDeleteFramebuffers(1, &target_);
    }
    if (targetStencil_ != 0) {
        glDeleteRenderbuffers(1, &targetStencil_);
    }
    if (targetColor_ != 0) {
        glDeleteTextures(1, &targetColor_);
    }
    // Zeroed names make a second call do nothing and make ensureTarget build anew.
    target_ = targetColor_ = targetStencil_ = 0;
    targetWidth_ = targetHeight_ = 0;
}

// Decides between a whole redraw, cleared here, and one area by area. Without damage nothing is
// cleared, so the kept picture survives.
Renderer::Redraw Gles2Renderer::onRedraw(const FrameDamage& damage) {
    if (program_ == 0 || !damage.any) {
        return Redraw::Whole;
    }
    // Redrawing by area needs an earlier picture to draw over: a frame with no kept picture, or a
    // target just made, has none.
    const bool whole =
        damage.everything || !(offscreen_ || direct_) || (offscreen_ && targetFresh_);
    // The early return above leaves a new target marked fresh, so the mark lasts until the picture
    // is really redrawn.
    if (offscreen_) {
        targetFresh_ = false;
    }
    if (!whole) {
        return Redraw::ByArea; // each area is cleared in onRedrawArea
    }
    damageClip_ = false;
    redrawnWhole_ = true;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
    glClearStencil(0);
    glStencilMask(0xff);
    // No depth bit: the depth test is off, and the offscreen target has no depth buffer.
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return Redraw::Whole;
}

// Starts one damaged area and must come before that area's commands: from here until the next
// call, onScissor cuts everything to this box.
void Gles2Renderer::onRedrawArea(const Rect& area) {
    if (program_ == 0) {
        return;
    }
    // One pixel more on every side for the linear filtering at the quads' edges.
    PixelBox box = worldRectToPixels(area, viewport_, design_);
    // Moving the corner by 1 takes 2 more in size to gain a pixel on the far side as well: x 20,
    // width 21 becomes x 19, width 23.
    box.x -= 1;
    box.y -= 1;
    box.width += 2;
    box.height += 2;
    damage_ = box;
    damageClip_ = true;
    // onEndFrame passes these boxes on, so the window is told of each part that changed.
    redrawnParts_.push_back(box);
    // The area's commands start from no clip and no scissor, as a frame does.
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    setThreshold(kNoThreshold);
    // Set before the clear, which would otherwise wipe the rest of the kept picture.
    applyScissor(&damage_);
    glClearColor(clear_.r, clear_.g, clear_.b, clear_.a);
    glClearStencil(0);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// A null box means no limit at all, not an empty one.
void Gles2Renderer::applyScissor(const PixelBox* box) {
    if (box == nullptr) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // GL accepts a negative corner, as at the frame's edge, but a negative width or height is an
    // error and would leave the former scissor in force.
    glScissor(box->x, box->y, std::max(0, box->width), std::max(0, box->height));
}

void Gles2Renderer::copyTargetToWindow(const PixelBox* box) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport and the projection below make one unit one pixel of the target, so nothing is
    // scaled.
    glViewport(0, 0, targetWidth_, targetHeight_);
    // The window keeps the rest of its picture: only the box is written.
    applyScissor(box);
    glDisable(GL_STENCIL_TEST);
    // The pixels must replace the window's; blended, translucent ones would mix with the picture
    // of the frame before.
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    setThreshold(kNoThreshold);
    const float w = float(targetWidth_), h = float(targetHeight_);
    glUniform4f(uProjection_, 2.0f / w, 2.0f / h, -1.0f, -1.0f);
    glBindTexture(GL_TEXTURE_2D, targetColor_);
    boundTexture_ = targetColor_;
    const Color4B white{255, 255, 255, 255};
    // Corners come in the order the index buffer expects. A texture drawn into has its first row
    // at the bottom, so v runs from 0 at the bottom to 1 at the top and nothing is flipped.
    const std::array<Vertex, 4> corners{
        Vertex{Vec2(0, 0), 0, 0, white}, Vertex{Vec2(w, 0), 1, 0, white},
        Vertex{Vec2(0, h), 0, 1, white}, Vertex{Vec2(w, h), 1, 1, white}};
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(corners)), corners.data(), GL_STREAM_DRAW);
    pointAttributesAtVertices();
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    blendKnown_ = false;
    // An overlay drawn after this frame sets its own projection and viewport.
}

void Gles2Renderer::submitBatch(Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                                std::size_t quadCount) {
    if (program_ == 0 || quadCount == 0) {
        return;
    }
    // Asked before the binding is compared, because an upload in there changes what is bound.
    GLuint id = textureFor(texture);
    if (id != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, id);
        boundTexture_ = id;
    }
    if (!blendKnown_ || blend != blend_) {
        glBlendFunc(glBlendFactor(blend.src), glBlendFactor(blend.dst));
        blend_ = blend;
        blendKnown_ = true;
    }
    // Splits what 16-bit indices cannot reach: 20000 quads go out as 16383 and then 3617. Each
    // part is loaded at the start of the buffer, so the same indices serve every part.
    for (std::size_t first = 0; first < quadCount; first += kMaxQuadsPerDraw) {
        const std::size_t count = std::min(kMaxQuadsPerDraw, quadCount - first);
        const Vertex* v = vertices + first * 4;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 4 * sizeof(Vertex)), v, GL_STREAM_DRAW);
        pointAttributesAtVertices();
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
    }
}

// Starts writing a clip's shape into the stencil: the batches that follow mark pixels there and
// draw no colour, until onBeginClipContent. A depth outside 1 to 8 is ignored.
void Gles2Renderer::onBeginClipMask(float alphaThreshold, bool inverted, int depth) {
    if (program_ == 0 || depth < 1 || depth > 8) {
        return;
    }
    const GLuint bit = stencilBitForDepth(depth);
    glEnable(GL_STENCIL_TEST);
    // Inverted masks start set everywhere and the mask's pixels clear the bit.
    glStencilMask(bit);
    glClearStencil(inverted ? 0xff : 0);
    // glClear obeys the stencil mask, so just this depth's bit is reset and the marks of the clips
    // around it stay.
    glClear(GL_STENCIL_BUFFER_BIT);
    // The test fails for every pixel on purpose: the first operation below then runs wherever the
    // mask draws, and no colour is written.
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // A threshold of 1 means the geometry's own bounds: nothing is discarded.
    setThreshold(alphaThreshold < 1.0f ? alphaThreshold : kNoThreshold);
}

// Lets drawing through just where all the bits for this depth are set, so nested content stays
// inside the outer clips too. The stencil itself is write-protected, so content cannot damage the
// marks.
void Gles2Renderer::useContentStencil(int depth) {
    const GLuint bits = stencilMaskUpToDepth(depth);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(bits), bits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    setThreshold(kNoThreshold);
}

void Gles2Renderer::onBeginClipContent(bool, int depth) {
    if (program_ == 0 || depth < 1 || depth > 8) {
        return;
    }
    // The inverted flag is not needed here: onBeginClipMask has already arranged that a set bit
    // means "draw" in both cases.
    useContentStencil(depth);
}

void Gles2Renderer::onEndClip(int depth) {
    if (program_ == 0) {
        return;
    }
    // `depth` is the level being closed; the one around it (if any) applies again.
    const int outer = depth - 1;
    // Closing depth 2 brings back the test for depth 1; closing depth 1 leaves 0, and stencilling
    // ends. Closing 9, whose start was ignored, sets the test for 8 again.
    if (outer >= 1 && outer <= 8) {
        useContentStencil(outer);
    } else {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        setThreshold(kNoThreshold);
    }
}

void Gles2Renderer::onScissor(const Rect* worldRect) {
    if (program_ == 0) {
        return;
    }
    if (worldRect == nullptr) {
        // During an area redraw the end of a node's scissor goes back to the area, not to the
        // whole frame; otherwise later quads would blend a second time over pixels that were not
        // cleared.
        applyScissor(damageClip_ ? &damage_ : nullptr);
        return;
    }
    PixelBox box = worldRectToPixels(*worldRect, viewport_, design_);
    if (damageClip_) {
        // Only the part of the node's scissor that is being redrawn.
        const int x0 = std::max(box.x, damage_.x), y0 = std::max(box.y, damage_.y);
        const int x1 = std::min(box.x + box.width, damage_.x + damage_.width);
        const int y1 = std::min(box.y + box.height, damage_.y + damage_.height);
        // A scissor from 10 to 50 and an area from 40 to 100 leave x 40, width 10. Without overlap
        // the size is 0, and nothing is drawn.
        box = PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    applyScissor(&box);
}

void Gles2Renderer::onEndFrame() {
    if (program_ == 0) {
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    damageClip_ = false;
    if (offscreen_) {
        const PixelBox frame{0, 0, targetWidth_, targetHeight_};
        // The plan is made from what was redrawn in this frame, either all of it or the boxes
        // gathered by onRedrawArea.
        const WindowArea copy = window_.planCopy(redrawnWhole_, redrawnParts_, frame);
        if (copy.whole) {
            // Must follow the frame's last batch, since the copy replaces the projection, the
            // viewport and the bound framebuffer.
            copyTargetToWindow(nullptr);
        } else {
            for (const PixelBox& box : copy.boxes) {
                copyTargetToWindow(&box);
            }
        }
        offscreen_ = false;
    } else if (direct_) {
        // Drawn in place: what was redrawn is what is to be presented.
        const PixelBox frame{0, 0, int(std::lround(frame_.width)), int(std::lround(frame_.height))};
        window_.planCopy(redrawnWhole_, redrawnParts_, frame);
        direct_ = false;
    }
}

// Reads from whatever framebuffer is bound, which after a frame ended by onEndFrame is the window.
std::vector<std::uint8_t> Gles2Renderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> rows(std::size_t(width) * std::size_t(height) * 4);
    if (width <= 0 || height <= 0) {
        return rows;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures go top row first, and the screen is opaque.
    std::vector<std::uint8_t> out(rows.size());
    const std::size_t stride = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Turns the rows over: in a picture 3 rows high, output row 0 comes from row 2 and row 2
        // from row 0.
        std::copy_n(rows.begin() + std::ptrdiff_t(std::size_t(height - 1 - y) * stride), stride,
                    out.begin() + std::ptrdiff_t(std::size_t(y) * stride));
    }
    // Alpha is the fourth byte of each pixel, so the walk starts at 3; blending may have left
    // other values there.
    for (std::size_t i = 3; i < out.size(); i += 4) {
        out[i] = 255;
    }
    return out;
}

} // namespace engine
