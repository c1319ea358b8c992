// The game interface: binding, game variables and the plain functions over the
// game's structures.
//
// [SECTION] Binding
// [SECTION] Game variables
// [SECTION] Player and pad
// [SECTION] Clothes
// [SECTION] Skeletons
#include "platform/Game.h"

#include <atomic>

#include "platform/GameSymbols.h"
#include "platform/Loader.h"
#include "platform/Messages.h"

// The kit's cache of the game library, reused by OnModLoad.
void* g_hMainGameLibrary = nullptr;
// Written together with the handle in GameHandle, so it stays 0 until the library has been found.
uintptr_t g_pMainGameAddress = 0;

namespace game {

// All pointers start out null, so the Has functions answer false and the guarded wrappers do
// nothing before binding.
constinit Functions fn{};

// [SECTION] Binding
namespace {

constexpr const char* kGameLibrary = "libGTASA.so";

// A symbol that is not found stays null through the cast, which is what the Has functions and the
// null tests before calls rely on.
template <typename Fn>
Fn Bind(const char* name) {
    return reinterpret_cast<Fn>(GameSymbol(name));
}

}  // namespace

// Only success is cached: while the library cannot be found, each call asks the loader again, so
// an early failure does not prevent a later lookup from working.
void* GameHandle() {
    if (g_hMainGameLibrary == nullptr) {
        void* handle = platform::LibraryHandle(kGameLibrary);
        if (handle == nullptr) return nullptr;
        g_hMainGameLibrary = handle;
        g_pMainGameAddress = platform::LibraryBase(kGameLibrary);
    }
    return g_hMainGameLibrary;
}

// Goes through GameHandle rather than the cached global, so a lookup also works when it is the
// first use of the library.
void* GameSymbol(const char* mangledName) {
    return platform::SymbolAddress(GameHandle(), mangledName);
}

// The reset clears the whole table, including the entries of BindModFunctions. Calling this again
// after that function would leave those five null until it is run once more.
void BindGame() {
    fn = Functions{};
    GameHandle();
    fn.findPlayerPed = Bind<FindPlayerPedFn>(kSymbols.findPlayerPed);
    fn.spriteDraw = Bind<SpriteDrawFn>(kSymbols.spriteDraw);
    fn.rwImageCreate = Bind<RwImageCreateFn>(kSymbols.rwImageCreate);
    fn.rwImageAllocatePixels = Bind<RwImageAllocatePixelsFn>(kSymbols.rwImageAllocatePixels);
    fn.rwImageDestroy = Bind<RwImageDestroyFn>(kSymbols.rwImageDestroy);
    fn.rwRasterCreate = Bind<RwRasterCreateFn>(kSymbols.rwRasterCreate);
    fn.rwRasterSetFromImage = Bind<RwRasterSetFromImageFn>(kSymbols.rwRasterSetFromImage);
    fn.rwTextureCreate = Bind<RwTextureCreateFn>(kSymbols.rwTextureCreate);
    fn.rwTextureDestroy = Bind<RwTextureDestroyFn>(kSymbols.rwTextureDestroy);
    fn.rwRasterDestroy = Bind<RwRasterDestroyFn>(kSymbols.rwRasterDestroy);
}

void BindModFunctions() {
    fn.setTextureAndModel = Bind<SetTextureAndModelFn>(kSymbols.setTextureAndModel);
    fn.rebuildPlayer = Bind<RebuildPlayerFn>(kSymbols.rebuildPlayer);
    fn.getPad = Bind<GetPadFn>(kSymbols.getPad);
    fn.calcScreenCoors = Bind<CalcScreenCoorsFn>(kSymbols.calcScreenCoors);
    fn.getAnimHierarchyFromSkinClump = Bind<GetAnimHierarchyFn>(kSymbols.getAnimHierarchy);
}

bool HasPlayerFinder() {
    return fn.findPlayerPed != nullptr;
}
bool HasSpriteDraw() {
    return fn.spriteDraw != nullptr;
}
bool HasCalcScreenCoors() {
    return fn.calcScreenCoors != nullptr;
}
bool HasClothingFunctions() {
    return fn.setTextureAndModel != nullptr && fn.rebuildPlayer != nullptr;
}
bool HasPad() {
    return fn.getPad != nullptr;
}
bool HasSkeletonGetter() {
    return fn.getAnimHierarchyFromSkinClump != nullptr;
}
// Clearing the pointer is the entire switch: SkeletonOfPed then returns null at its first test and
// HasSkeletonGetter answers false. A later BindModFunctions would bind the getter again.
void DisableSkeletonGetter() {
    fn.getAnimHierarchyFromSkinClump = nullptr;
}

// [SECTION] Game variables
namespace {

// A game variable, looked up on first use. The touch thread may be first to read
// RsGlobal, so the cached address is atomic. A missing variable is bound to a
// block of zero bytes: it reads as "flag clear" or "screen 0 x 0", which turns
// off only what needs it, and it is not looked up again. It says so once: the
// thread whose binding is stored first writes the line.
constexpr uint8_t kMissingVariable[32] = {};

struct GameVariable {
    const char* symbol;
    Message missing;  // the line for a game library that lacks it
    std::atomic<const uint8_t*> address;

    const uint8_t* Get() {
        // The fast path once bound. Acquire pairs with the release half of the exchange below.
        const uint8_t* cached = address.load(std::memory_order_acquire);
        if (cached != nullptr) return cached;
        const auto* found = static_cast<const uint8_t*>(GameSymbol(symbol));
        const uint8_t* bound = found != nullptr ? found : kMissingVariable;
        // Threads may look the symbol up at the same time, but only one exchange from null
        // succeeds. On failure the exchange loads the winner's address into cached, so all callers
        // use the same block and the loser returns before the log line.
        if (!address.compare_exchange_strong(cached, bound, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
            return cached;  // another thread bound it first
        }
        if (found == nullptr) LogMessage(missing);
        return bound;
    }
};

constinit GameVariable userPause{kSymbols.userPause, Message::kUserPauseMissing, nullptr};
constinit GameVariable codePause{kSymbols.codePause, Message::kCodePauseMissing, nullptr};
constinit GameVariable cutsceneRunning{kSymbols.cutsceneRunning, Message::kCutsceneFlagMissing,
                                       nullptr};
constinit GameVariable rsGlobal{kSymbols.rsGlobal, Message::kScreenRecordMissing, nullptr};

// Any nonzero byte counts as set. Get never returns null, so the dereference needs no test.
bool ReadFlag(GameVariable& variable) {
    return *variable.Get() != 0;
}

}  // namespace

bool UserPaused() {
    return ReadFlag(userPause);
}
bool CodePaused() {
    return ReadFlag(codePause);
}
bool CutsceneRunning() {
    return ReadFlag(cutsceneRunning);
}

ScreenSize ReadScreenSize() {
    const uint8_t* global = rsGlobal.Get();
    return {ReadField<int32_t>(global, kLayout.screenWidth),
            ReadField<int32_t>(global, kLayout.screenHeight)};
}

// [SECTION] Player and pad
CPed* FindPlayer() {
    return fn.findPlayerPed != nullptr ? fn.findPlayerPed(-1) : nullptr;
}

// Follows two pointers, from the ped to its player data and from there to the descriptor. The
// first is tested because the second read goes through it; the ped itself must not be null.
void* PedClothesDesc(const CPed* ped) {
    const void* playerData = ReadField<void*>(ped, kLayout.pedPlayerData);
    return playerData == nullptr ? nullptr
                                 : ReadField<void*>(playerData, kLayout.playerClothesDesc);
}
uint16_t PedModelIndex(const CPed* ped) {
    return ReadField<uint16_t>(ped, kLayout.pedModelIndex);
}
// Only bit 0 of the byte counts: a value of 6 gives false, 7 gives true.
bool PedInVehicle(const CPed* ped) {
    return (ReadField<uint8_t>(ped, kLayout.pedVehicleFlags) & 1u) != 0;
}
float PedHealth(const CPed* ped) {
    return ReadField<float>(ped, kLayout.pedHealth);
}
const void* PedMatrix(const CPed* ped) {
    return ReadField<const void*>(ped, kLayout.pedMatrix);
}
// Read from the ped's own fields, so unlike MatrixPosition it needs no matrix and also works when
// PedMatrix returns null.
core::Vec3 PedPlacementPosition(const CPed* ped) {
    return ReadField<core::Vec3>(ped, kLayout.pedPlacementPos);
}
float PedHeading(const CPed* ped) {
    return ReadField<float>(ped, kLayout.pedHeading);
}
core::Vec2 MatrixForward(const void* matrix) {
    return ReadField<core::Vec2>(matrix, kLayout.matrixForward);
}
core::Vec3 MatrixPosition(const void* matrix) {
    return ReadField<core::Vec3>(matrix, kLayout.matrixPosition);
}

namespace {

CPad* PlayerPad() {
    return fn.getPad != nullptr ? fn.getPad(0) : nullptr;
}

}  // namespace

// Each write clears four bytes at once, the width of two 16-bit axes as ReadMoveStick reads them.
// The hold is not remembered, so it has to be repeated for every frame that needs it.
void HoldCamera() {
    CPad* pad = PlayerPad();
    if (pad == nullptr) return;
    WriteField<uint32_t>(pad, kLayout.padCameraStick, 0u);
    WriteField<uint32_t>(pad, kLayout.padPreviousCameraStick, 0u);
}

// The available flag tells a missing pad from a centred stick, since both give 0, 0.
MoveStick ReadMoveStick() {
    const CPad* pad = PlayerPad();
    if (pad == nullptr) return {false, 0, 0};
    const int offset = Offset(kLayout.padMoveStick);
    // The two axes are adjacent 16-bit values, x first and y two bytes later. Reading them as
    // signed keeps negative deflections negative.
    return {true, ReadField<int16_t>(pad, offset), ReadField<int16_t>(pad, offset + 2)};
}

// [SECTION] Clothes
namespace {

// The descriptor's texture slot -> model slot; -1 where a texture slot has none.
constexpr int8_t kModelSlotOfTextureSlot[kTextureSlotCount] = {
    0,  1,  3,  4,               // 0..3
    -1, -1, -1, -1, -1, -1, -1,  // 4..10
    -1, -1,                      // 11..12
    5,  6,  7,  8,  9,           // 13..17
};

}  // namespace

// Keys are four bytes each, so slot 5 lies 20 bytes into the array. The slot is not checked here;
// it must be within 0 to 17.
uint32_t ClothesTextureKey(const void* desc, int slot) {
    return ReadField<uint32_t>(desc, Offset(kLayout.clothesTextureKeys) + 4 * slot);
}
// The index is a model slot, not a texture slot. A -1 from ModelIndexForSlot must be filtered out
// first, or the read would land four bytes before the keys.
uint32_t ClothesModelKey(const void* desc, int modelSlot) {
    return ReadField<uint32_t>(desc, Offset(kLayout.clothesModelKeys) + 4 * modelSlot);
}
// Out-of-range slots give the same -1 as slots without a model. The numbering is not an offset:
// texture slot 2 maps to model slot 3 and 13 to 5, while no texture slot maps to model slot 2.
int ModelIndexForSlot(int textureSlot) {
    if (textureSlot < 0 || textureSlot >= kTextureSlotCount) return -1;
    return kModelSlotOfTextureSlot[textureSlot];
}

// Does nothing when the function is missing and reports nothing back, so callers learn of it from
// HasClothingFunctions. The player is not rebuilt here; that takes a separate RebuildPlayer call.
void SetTextureAndModel(void* desc, uint32_t textureKey, uint32_t modelKey, int slot) {
    if (fn.setTextureAndModel != nullptr) fn.setTextureAndModel(desc, textureKey, modelKey, slot);
}
void RebuildPlayer(CPed* ped) {
    if (fn.rebuildPlayer != nullptr) fn.rebuildPlayer(ped, false);
}

// [SECTION] Skeletons
namespace {

// Records lie back to back, so node 2 starts two record sizes after the base. Neither the base nor
// the node is checked: HierarchyHasRecords must hold and node must be at least 0 and below
// HierarchyNodeCount.
const uint8_t* MatrixRecord(const RpHAnimHierarchy* hierarchy, int node) {
    return ReadField<const uint8_t*>(hierarchy, kLayout.hierarchyMatrices) +
           static_cast<size_t>(node) * static_cast<size_t>(Offset(kLayout.matrixSize));
}

// Copies three consecutive floats, at 0, 4 and 8 bytes from the row's offset, and leaves the word
// after them alone.
void ReadRow(const uint8_t* record, FieldOffset row, float out[3]) {
    const int offset = Offset(row);
    for (int k = 0; k < 3; ++k) out[k] = ReadField<float>(record, offset + 4 * k);
}

}  // namespace

// The getter and the ped are tested before the clump is read, and the clump before it is handed to
// the game. The result can still be null when the getter returns null.
RpHAnimHierarchy* SkeletonOfPed(const CPed* ped) {
    if (fn.getAnimHierarchyFromSkinClump == nullptr || ped == nullptr) return nullptr;
    RpClump* clump = ReadField<RpClump*>(ped, kLayout.pedClump);
    return clump != nullptr ? fn.getAnimHierarchyFromSkinClump(clump) : nullptr;
}

int HierarchyNodeCount(const RpHAnimHierarchy* hierarchy) {
    return ReadField<int32_t>(hierarchy, kLayout.hierarchyNodeCount);
}

// Must be true before bone ids or matrices are read, because HierarchyBoneId and MatrixRecord add
// offsets to these two pointers without testing them.
bool HierarchyHasRecords(const RpHAnimHierarchy* hierarchy) {
    return ReadField<const void*>(hierarchy, kLayout.hierarchyMatrices) != nullptr &&
           ReadField<const void*>(hierarchy, kLayout.hierarchyNodeInfo) != nullptr;
}

// The node is a position in the record array and the result is the id stored there. Finding the
// node of a given bone therefore means comparing ids over the nodes.
int HierarchyBoneId(const RpHAnimHierarchy* hierarchy, int node) {
    const uint8_t* records = ReadField<const uint8_t*>(hierarchy, kLayout.hierarchyNodeInfo);
    return ReadField<int32_t>(records + node * Offset(kLayout.nodeInfoSize),
                              kLayout.nodeInfoBoneId);
}

// Returns a copy, so changes reach the skeleton only through WriteBoneMatrix. The record's forward
// row goes into m.up, and the write uses the same pairing; changing it in one place only would
// swap or lose an axis.
core::BoneMatrix ReadBoneMatrix(const RpHAnimHierarchy* hierarchy, int node) {
    const uint8_t* record = MatrixRecord(hierarchy, node);
    core::BoneMatrix m;
    ReadRow(record, kLayout.matrixRight, m.right);
    ReadRow(record, kLayout.matrixForward, m.up);
    ReadRow(record, kLayout.matrixAt, m.at);
    ReadRow(record, kLayout.matrixPosition, m.pos);
    return m;
}

// The cast undoes the const of MatrixRecord, which is shared with the reading side; the hierarchy
// passed in is itself mutable. Four separate copies are made, because a single one over the record
// would overwrite the words between the rows.
void WriteBoneMatrix(RpHAnimHierarchy* hierarchy, int node, const core::BoneMatrix& m) {
    auto* record = const_cast<uint8_t*>(MatrixRecord(hierarchy, node));
    std::memcpy(record + Offset(kLayout.matrixRight), m.right, sizeof m.right);
    std::memcpy(record + Offset(kLayout.matrixForward), m.up, sizeof m.up);
    std::memcpy(record + Offset(kLayout.matrixAt), m.at, sizeof m.at);
    std::memcpy(record + Offset(kLayout.matrixPosition), m.pos, sizeof m.pos);
}

}  // namespace game
