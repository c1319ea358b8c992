// An instruction-counting plugin for QEMU's user-mode emulators (qemu-aarch64,
// qemu-arm), for the ARM builds' instruction-count guard (check_build_cost.cmake):
//
//   qemu-aarch64 -plugin ./libvestaro_count_instructions.so -d plugin PROGRAM ARGS
//
// prints "vestaro instructions: N" at exit, N the guest instructions the program
// executed. Each translated block adds its instruction count to one total, inline,
// every time it runs; the count is the same on every run of the same binary.
//
// Built for the machine that runs QEMU, not for the guest. QEMU ships no plugin
// header here, so the few functions used are declared below from their documented
// signatures (plugin API version 1, QEMU 7.2).
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" {

using qemu_plugin_id_t = uint64_t;
struct qemu_info_t;
struct qemu_plugin_tb;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
using qemu_plugin_vcpu_tb_trans_cb_t = void (*)(qemu_plugin_id_t id, qemu_plugin_tb* tb);
using qemu_plugin_udata_cb_t = void (*)(qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_exec_inline(qemu_plugin_tb* tb, qemu_plugin_op op, void* ptr,
                                              uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void* userdata);
void qemu_plugin_outs(const char* string);

// The plugin API version this plugin was written for; QEMU refuses a plugin without it.
__attribute__((visibility("default"))) extern const int qemu_plugin_version;
const int qemu_plugin_version = 1;

__attribute__((visibility("default"))) int qemu_plugin_install(qemu_plugin_id_t id,
                                                               const qemu_info_t* info, int argc,
                                                               char** argv);

}  // extern "C"

namespace {

// The programs counted run one guest thread: one total, added to inline.
uint64_t executed = 0;

void OnTranslation(qemu_plugin_id_t, qemu_plugin_tb* tb) {
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed,
                                             qemu_plugin_tb_n_insns(tb));
}

void OnExit(qemu_plugin_id_t, void*) {
    char line[64];
    std::snprintf(line, sizeof line, "vestaro instructions: %" PRIu64 "\n", executed);
    qemu_plugin_outs(line);
}

}  // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int, char**) {
    qemu_plugin_register_vcpu_tb_trans_cb(id, OnTranslation);
    qemu_plugin_register_atexit_cb(id, OnExit, nullptr);
    return 0;
}
