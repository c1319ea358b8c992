// The game's RenderWare images, rasters and textures in memory, and the 2-D
// sprite draw that composites a texture into the screen framebuffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "sim/game/SimWorld.h"

namespace sim {
namespace {

// Texture records own their raster; rasters are kept in this map by address.
std::map<const void*, SimRaster*>& Rasters() {
    // Allocated once and not deleted, so the map is still usable by calls that arrive while static
    // objects are being destroyed.
    static std::map<const void*, SimRaster*>* rasters = new std::map<const void*, SimRaster*>();
    return *rasters;
}

// The address stored in the record is only looked up, not followed, so a null or unregistered
// raster gives null. The texture record itself is read, so it must still be allocated.
SimRaster* RasterOfTexture(const RwTexture* texture) {
    if (texture == nullptr) return nullptr;
    void* raster = Get<void*>(texture, kTextureRaster);
    auto it = Rasters().find(raster);
    return it == Rasters().end() ? nullptr : it->second;
}

// The sprite of the latest draw, not owned here. SpriteTextureAfterDraw follows this pointer, so
// the sprite has to outlive that query.
CSprite2d* currentSprite = nullptr;

// Premultiplied bilinear sample with clamped addressing; returns straight RGBA.
void Sample(const SimRaster& raster, float u, float v, float out[4]) {
    // Texel centres lie at halves, hence the -0.5. With width 4, u = 0.5 gives x = 1.5 and texels
    // 1 and 2 weigh half each; u = 0 gives x = -0.5, and clamping turns both columns into texel 0.
    const float x = u * raster.width - 0.5f, y = v * raster.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int sx = std::clamp(x0 + i, 0, raster.width - 1);
            const int sy = std::clamp(y0 + j, 0, raster.height - 1);
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const uint8_t* p = &raster.rgba[(static_cast<size_t>(sy) * raster.width + sx) * 4];
            // Weighting colour by alpha keeps the hidden colour of transparent texels out of the
            // result: opaque red mixed half and half with transparent white comes out as pure red
            // with alpha 0.5.
            const float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) acc[c] += w * p[c] * a;
            acc[3] += w * a;
        }
    }
    // Alpha leaves on a 0 to 1 scale but colour on 0 to 255, and SimSpriteDraw counts on both. The
    // threshold below avoids a division by zero where the sampled texels are transparent.
    out[3] = acc[3];
    for (int c = 0; c < 3; ++c) out[c] = acc[3] > 1e-6f ? acc[c] / acc[3] : 0.0f;
}

}  // namespace

// Resetting the attempt counter also restarts the failure mask at its first bit. With keepObjects
// the live sets stay as they are, so LiveTextures can afterwards be larger than TexturesCreated.
void ResetRenderWare(World& world, bool keepObjects) {
    world.texturesCreated = 0;
    world.textureErrors = 0;
    world.textureAttempts = 0;
    world.currentAttemptFails = false;
    currentSprite = nullptr;
    if (keepObjects) return;
    // What an earlier run left alive is freed here, so a run that never shut the
    // renderer down does not leak into the next one.
    for (const void* texture : world.liveTextures) {
        // The raster's address lives in the texture record, so it has to be read before the record
        // is freed. These rasters left liveRasters when their texture was created, which is why
        // the next loop does not reach them.
        void* raster = Get<void*>(texture, kTextureRaster);
        auto it = Rasters().find(raster);
        if (it != Rasters().end()) {
            delete it->second;
            Rasters().erase(it);
        }
        std::free(const_cast<void*>(texture));
    }
    for (const void* raster : world.liveRasters) {
        auto it = Rasters().find(raster);
        if (it != Rasters().end()) {
            delete it->second;
            Rasters().erase(it);
        }
    }
    // The pixel block goes first because its address is stored in the image. An image without
    // pixels holds null there, which free accepts.
    for (const void* image : world.liveImages) {
        std::free(Get<void*>(image, kImagePixels));
        std::free(const_cast<void*>(image));
    }
    world.liveTextures.clear();
    world.textureOrder.clear();
    world.liveImages.clear();
    world.liveRasters.clear();
}

// The thread check runs on each call, recording or not; the trace entry needs both flags.
void NoteRenderWareCall(RenderWareCall::Kind kind, int width, int height) {
    World& world = TheWorld();
    if (std::this_thread::get_id() != world.gameThread.load())
        world.renderWareCallsOffGameThread.fetch_add(1);
    // No lock while nothing is recorded.
    if (!world.recording.load() || !world.traceRecording.load()) return;
    // The flag is tested again under the lock, since recording may have been switched off after
    // the first test.
    std::lock_guard<std::mutex> guard(world.recordMutex);
    if (world.recording.load()) world.renderWareCalls.push_back({kind, width, height});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<RenderWareCall> RenderWareCalls() {
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    return TheWorld().renderWareCalls;
}
int RenderWareCallsOffGameThread() {
    return TheWorld().renderWareCallsOffGameThread.load();
}

namespace {

// The real clock: CLOCK_MONOTONIC is the simulated one.
double RealMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

// A scope guard: the destructor adds the elapsed milliseconds to the world's total, so early
// returns are counted too. Nested timers would count the inner time twice.
RenderWareTimer::RenderWareTimer() : startMs_(RealMs()) {}
RenderWareTimer::~RenderWareTimer() {
    TheWorld().renderWareWallMs += RealMs() - startMs_;
}

double RenderWareWallMs() {
    return TheWorld().renderWareWallMs;
}

// The verdict is set by SimRwImageCreate and holds until the next image is created, so the later
// pixel, raster and texture steps of one upload share it. Only the step named by textureFailure
// acts on it.
bool Failing(const World& world, TextureFailure stage) {
    return world.textureFailure == stage && world.currentAttemptFails;
}

int LiveTextures() {
    return static_cast<int>(TheWorld().liveTextures.size());
}
// textureOrder is appended to on creation and erased from on destruction. The caller does not own
// the pointers, and each goes stale once its texture is destroyed.
std::vector<const RwTexture*> LiveTexturesInCreationOrder() {
    std::vector<const RwTexture*> textures;
    for (const void* texture : TheWorld().textureOrder) {
        textures.push_back(static_cast<const RwTexture*>(texture));
    }
    return textures;
}
int TexturesCreated() {
    return TheWorld().texturesCreated;
}
int TextureErrors() {
    return TheWorld().textureErrors;
}
int LiveImages() {
    return static_cast<int>(TheWorld().liveImages.size());
}
int LiveRasters() {
    return static_cast<int>(TheWorld().liveRasters.size());
}
// Reads the sprite's field now, not as it was during the draw, so a texture swapped in or out
// since then is what the caller sees.
const RwTexture* SpriteTextureAfterDraw() {
    return currentSprite == nullptr ? nullptr : currentSprite->texture;
}
int TextureWidth(const RwTexture* texture) {
    const SimRaster* raster = RasterOfTexture(texture);
    return raster ? raster->width : 0;
}
int TextureHeight(const RwTexture* texture) {
    const SimRaster* raster = RasterOfTexture(texture);
    return raster ? raster->height : 0;
}
// Reads the record directly with no null check, unlike the size queries, so the texture must be a
// real, still allocated one.
uint32_t TextureFilterWord(const RwTexture* texture) {
    return Get<uint32_t>(texture, kTextureFilter);
}
// The static empty vector gives a valid reference for an unknown texture. Otherwise the reference
// is to the raster's own pixels and ends with the texture.
const std::vector<uint8_t>& TexturePixels(const RwTexture* texture) {
    static const std::vector<uint8_t> none;
    const SimRaster* raster = RasterOfTexture(texture);
    return raster ? raster->rgba : none;
}
const std::vector<uint8_t>& Framebuffer() {
    EnsureFramebuffer(TheWorld());
    return TheWorld().framebuffer;
}

}  // namespace sim

using sim::TheWorld;

// Default visibility keeps the symbols exported even if the build hides others. The asm labels
// below replace each function's own symbol with a mangled C++ name, so a lookup of
// _Z13RwImageCreateiii lands in SimRwImageCreate. Mangling encodes the parameter types (iii is
// three ints), so label and signature must change together.
#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

SIM_EXPORT RwImage* SimRwImageCreate(int, int, int) __asm__("_Z13RwImageCreateiii");
SIM_EXPORT RwImage* SimRwImageAllocatePixels(RwImage*) __asm__(
    "_Z21RwImageAllocatePixelsP7RwImage");
SIM_EXPORT int SimRwImageDestroy(RwImage*) __asm__("_Z14RwImageDestroyP7RwImage");
SIM_EXPORT RwRaster* SimRwRasterCreate(int, int, int, int) __asm__("_Z14RwRasterCreateiiii");
SIM_EXPORT RwRaster* SimRwRasterSetFromImage(RwRaster*, RwImage*) __asm__(
    "_Z20RwRasterSetFromImageP8RwRasterP7RwImage");
SIM_EXPORT RwTexture* SimRwTextureCreate(RwRaster*) __asm__("_Z15RwTextureCreateP8RwRaster");
SIM_EXPORT int SimRwRasterDestroy(RwRaster*) __asm__("_Z15RwRasterDestroyP8RwRaster");
SIM_EXPORT int SimRwTextureDestroy(RwTexture*) __asm__("_Z16RwTextureDestroyP9RwTexture");
// The label names a member function, whose hidden this pointer arrives here as the explicit first
// parameter.
SIM_EXPORT void SimSpriteDraw(CSprite2d*, float, float, float, float,
                              const CRGBA&) __asm__("_ZN9CSprite2d4DrawEffffRK5CRGBA");

RwImage* SimRwImageCreate(int width, int height, int depth) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::ImageCreate, width, height);
    sim::World& world = TheWorld();
    // Creating an image opens a new attempt, and the mask bit at attempt modulo 64 says whether it
    // fails: mask 0b101 fails attempts 0 and 2, and attempt 64 uses bit 0 again. The counter
    // advances even when this call then returns null.
    world.currentAttemptFails =
        ((world.textureFailureMask >> (world.textureAttempts % 64)) & 1u) != 0;
    ++world.textureAttempts;
    if (sim::Failing(world, sim::TextureFailure::Image) || width <= 0 || height <= 0) {
        return nullptr;
    }
    // Zeroed memory leaves the stride at 0 and the pixel pointer null until
    // SimRwImageAllocatePixels fills them, so an image can be destroyed without ever having had
    // pixels.
    auto* image = static_cast<uint8_t*>(std::calloc(1, sim::kImageSize));
    sim::Put<int32_t>(image, sim::kImageWidth, width);
    sim::Put<int32_t>(image, sim::kImageHeight, height);
    sim::Put<int32_t>(image, sim::kImageDepth, depth);
    world.liveImages.insert(image);
    return reinterpret_cast<RwImage*>(image);
}

RwImage* SimRwImageAllocatePixels(RwImage* image) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::ImageAllocatePixels);
    sim::World& world = TheWorld();
    // This failure still returns the image; the caller can tell it only by the pixel pointer,
    // which stays null.
    if (sim::Failing(world, sim::TextureFailure::Pixels)) return image;
    const int width = sim::Get<int32_t>(image, sim::kImageWidth);
    const int height = sim::Get<int32_t>(image, sim::kImageHeight);
    // Rows deliberately padded: the stride is not width x 4.
    const int stride = width * 4 + world.imageStridePadding;
    // Anyone touching the pixels must step by this stored stride: with width 10 and padding 8, row
    // 3 starts at byte 3 * 48 = 144, not at 120.
    sim::Put<int32_t>(image, sim::kImageStride, stride);
    sim::Put<void*>(image, sim::kImagePixels,
                    std::calloc(static_cast<size_t>(stride) * static_cast<size_t>(height), 1));
    return image;
}

int SimRwImageDestroy(RwImage* image) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::ImageDestroy);
    sim::World& world = TheWorld();
    // The erase is also the liveness test: a second destroy or an unknown address removes nothing,
    // counts an error and returns before the memory is touched.
    if (world.liveImages.erase(image) == 0) {
        ++world.textureErrors;
        return 0;
    }
    std::free(sim::Get<void*>(image, sim::kImagePixels));
    std::free(image);
    return 1;
}

RwRaster* SimRwRasterCreate(int width, int height, int depth, int flags) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::RasterCreate, width, height);
    sim::World& world = TheWorld();
    // A depth other than 32 or flags other than 0x504 give null just as an empty size does,
    // without counting a texture error.
    if (sim::Failing(world, sim::TextureFailure::Raster) || width <= 0 || height <= 0 ||
        depth != 32 || flags != 0x504) {
        return nullptr;
    }
    auto* raster = new sim::SimRaster();
    raster->width = width;
    raster->height = height;
    raster->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // The raster's address serves as both handle and map key. It also enters liveRasters, which
    // holds the rasters that no texture owns yet.
    sim::Rasters()[raster] = raster;
    world.liveRasters.insert(raster);
    return reinterpret_cast<RwRaster*>(raster);
}

RwRaster* SimRwRasterSetFromImage(RwRaster* rasterHandle, RwImage* image) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::RasterSetFromImage);
    auto it = sim::Rasters().find(rasterHandle);
    // An unknown raster or a dead image gives null and leaves the raster's pixels as they were.
    if (it == sim::Rasters().end() || TheWorld().liveImages.count(image) == 0) return nullptr;
    sim::SimRaster& raster = *it->second;
    const int stride = sim::Get<int32_t>(image, sim::kImageStride);
    const auto* pixels = sim::Get<const uint8_t*>(image, sim::kImagePixels);
    // The copy takes its size from the raster, so the image must have pixels for at least that
    // many rows and columns. Going row by row drops the padding: with width 10 and stride 48, each
    // step copies 40 bytes and moves the source on by 48.
    const size_t rowBytes = static_cast<size_t>(raster.width) * 4;
    for (int y = 0; y < raster.height; ++y) {
        std::memcpy(&raster.rgba[y * rowBytes], pixels + static_cast<size_t>(y) * stride, rowBytes);
    }
    return rasterHandle;
}

int SimRwRasterDestroy(RwRaster* raster) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::RasterDestroy);
    sim::World& world = TheWorld();
    // Only a raster no texture owns may be destroyed directly.
    if (world.liveRasters.erase(raster) == 0) {
        ++world.textureErrors;
        return 0;
    }
    // liveRasters and the map gain their entries together in SimRwRasterCreate, so a raster just
    // found in the first is expected in the second.
    auto it = sim::Rasters().find(raster);
    delete it->second;
    sim::Rasters().erase(it);
    return 1;
}

RwTexture* SimRwTextureCreate(RwRaster* raster) {
    const sim::RenderWareTimer timer;
    sim::NoteRenderWareCall(sim::RenderWareCall::TextureCreate);
    sim::World& world = TheWorld();
    // On failure ownership does not move: the raster stays in liveRasters and the caller still has
    // to destroy it.
    if (sim::Failing(world, sim::TextureFailure::Texture) || raster == nullptr) return nullptr;
    auto* texture = static_cast<uint8_t*>(std::calloc(1, sim::kTextureSize));
    sim::Put<void*>(texture, sim::kTextureRaster, raster);
    world.liveRasters.erase(raster);  // owned by the texture from now on
    world.liveTextures.insert(texture);
    world.textureOrder.push_back(texture);
    ++world.texturesCreated;
    return reinterpret_cast<RwTexture*>(texture);
}

int SimRwTextureDestroy(RwTexture* texture) {
    const sim::RenderWareTimer timer;
    sim::NoteCall(sim::Call::TextureDestroy);
    sim::NoteRenderWareCall(sim::RenderWareCall::TextureDestroy);
    sim::World& world = TheWorld();
    // As with images, a texture that is not live is counted as an error and its memory is left
    // alone.
    if (world.liveTextures.erase(texture) == 0) {
        ++world.textureErrors;
        return 0;
    }
    std::erase(world.textureOrder, static_cast<const void*>(texture));
    // A texture takes its raster with it, so the caller must not destroy that raster as well;
    // SimRwRasterDestroy would count it as an error. The address is read before the record is
    // freed.
    void* raster = sim::Get<void*>(texture, sim::kTextureRaster);
    auto it = sim::Rasters().find(raster);
    if (it != sim::Rasters().end()) {
        delete it->second;
        sim::Rasters().erase(it);
    }
    std::free(texture);
    return 1;
}

void SimSpriteDraw(CSprite2d* sprite, float left, float top, float width, float height,
                   const CRGBA& colourRecord) {
    sim::NoteCall(sim::Call::SpriteDraw);
    const CRGBA* colour = &colourRecord;
    sim::World& world = TheWorld();
    // This function does not go through NoteRenderWareCall, so it makes the thread check itself,
    // and its record goes to draws, not to renderWareCalls.
    if (std::this_thread::get_id() != world.gameThread.load())
        world.renderWareCallsOffGameThread.fetch_add(1);
    sim::currentSprite = sprite;
    const RwTexture* texture = sprite->texture;
    const sim::SimRaster* raster = sim::RasterOfTexture(texture);
    if (world.recording.load()) {  // no lock while nothing is recorded
        // Recording comes before the validity test, so a draw that paints nothing is logged too,
        // with a texture size of 0 x 0 when the raster is unknown.
        std::lock_guard<std::mutex> guard(world.recordMutex);
        if (world.recording.load())
            world.draws.push_back({texture, raster ? raster->width : 0, raster ? raster->height : 0,
                                   left, top, width, height, colour->r, colour->g, colour->b,
                                   colour->a, world.hudFrames.load()});
    }
    // A null texture or an empty rectangle just paints nothing; only a non-null texture that is
    // not live counts as an error.
    if (raster == nullptr || world.liveTextures.count(texture) == 0 || width <= 0 || height <= 0) {
        if (texture != nullptr && world.liveTextures.count(texture) == 0) ++world.textureErrors;
        return;
    }
    if (!world.pictures) return;
    const int screenW = sim::ScreenWidth(), screenH = sim::ScreenHeight();
    sim::EnsureFramebuffer(world);
    // The index arithmetic below assumes rows of screenW pixels, so a buffer of another size is
    // left untouched.
    if (world.framebuffer.size() != static_cast<size_t>(screenW) * screenH * 4) return;
    // The rectangle is widened to whole pixels and cut to the screen; the centre tests in the
    // loops then decide. With left 10.6 and width 2, columns 10 to 12 are visited, 10.5 falls
    // outside, and 11.5 and 12.5 are painted.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(screenW, static_cast<int>(std::ceil(left + width)));
    const int y1 = std::min(screenH, static_cast<int>(std::ceil(top + height)));
    const float tint[4] = {colour->r / 255.0f, colour->g / 255.0f, colour->b / 255.0f,
                           colour->a / 255.0f};
    for (int y = y0; y < y1; ++y) {
        const float cy = y + 0.5f;
        // The near edge is included and the far edge is not, so two sprites that share an edge do
        // not both paint the same row.
        if (cy < top || cy >= top + height) continue;
        for (int x = x0; x < x1; ++x) {
            const float cx = x + 0.5f;
            if (cx < left || cx >= left + width) continue;
            float src[4];
            sim::Sample(*raster, (cx - left) / width, (cy - top) / height, src);
            const float a = src[3] * tint[3];
            if (a <= 0) continue;
            uint8_t* dst = &world.framebuffer[(static_cast<size_t>(y) * screenW + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // Source over destination with straight alpha: with a white tint, 200 at alpha 0.5
                // over 100 gives 100 + 50 = 150. The added 0.5 below rounds to nearest.
                const float value = src[c] * tint[c] * a + dst[c] * (1 - a);
                dst[c] = static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
            // Coverage adds up the same way: alpha 0.5 over an opaque pixel gives 0.5 + 0.5 = 1,
            // so an opaque background stays opaque.
            const float outA = a + dst[3] / 255.0f * (1 - a);
            dst[3] = static_cast<uint8_t>(std::clamp(outA * 255.0f + 0.5f, 0.0f, 255.0f));
        }
    }
}
