// An instruction-counting plugin for QEMU's user-mode emulators (qemu-aarch64,
// qemu-arm), for the ARM builds' instruction-count guard (check_build_cost.cmake):
//
//   qemu-aarch64 -plugin ./libvestaro_count_instructions.so -d plugin PROGRAM ARGS
//
// prints "vestaro instructions: N" at exit, N the guest instructions the program
// executed. Each translated block adds its instruction count to one total, inline,
// every time it runs; the count is the same on every run of the same binary.
//
//   qemu-aarch64 -plugin ./libvestaro_count_instructions.so,functions=on -d plugin ...
//
// prints as well, before the total, one line per function of the program
// ("vestaro function: N NAME", the dearest first, down to a thousandth of the
// total): each block's count goes to the function its first instruction is in,
// as the program's symbol table names it (inlined code counts as its caller's;
// code of shared libraries, the C library's, as "?").
//
// Built for the machine that runs QEMU, not for the guest. QEMU ships no plugin
// header here, so the few functions used are declared below from their documented
// signatures (plugin API version 1, QEMU 7.2).
#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern "C" {

using qemu_plugin_id_t = uint64_t;
struct qemu_info_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
using qemu_plugin_vcpu_tb_trans_cb_t = void (*)(qemu_plugin_id_t id, qemu_plugin_tb* tb);
using qemu_plugin_udata_cb_t = void (*)(qemu_plugin_id_t id, void* userdata);

void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
size_t qemu_plugin_tb_n_insns(const qemu_plugin_tb* tb);
qemu_plugin_insn* qemu_plugin_tb_get_insn(const qemu_plugin_tb* tb, size_t idx);
const char* qemu_plugin_insn_symbol(const qemu_plugin_insn* insn);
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

// With functions=on: per translated block, its function and its count (a block
// translated again gets a counter of its own; they are summed by name at exit).
struct BlockCount {
    std::string function;
    uint64_t count = 0;
};
bool perFunction = false;
std::vector<BlockCount*> blocks;

void OnTranslation(qemu_plugin_id_t, qemu_plugin_tb* tb) {
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed,
                                             qemu_plugin_tb_n_insns(tb));
    if (!perFunction) return;
    auto* block = new BlockCount;  // kept to the end: its counter is added to inline
    const char* name = qemu_plugin_insn_symbol(qemu_plugin_tb_get_insn(tb, 0));
    block->function = name != nullptr ? name : "?";
    blocks.push_back(block);
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &block->count,
                                             qemu_plugin_tb_n_insns(tb));
}

void PrintFunctions() {
    std::map<std::string, uint64_t> byFunction;
    for (const BlockCount* block : blocks) byFunction[block->function] += block->count;
    std::vector<std::pair<uint64_t, std::string>> dearest;
    for (const auto& [function, count] : byFunction) dearest.emplace_back(count, function);
    std::sort(dearest.rbegin(), dearest.rend());
    for (const auto& [count, function] : dearest) {
        if (count * 1000 < executed) break;
        std::string line = "vestaro function: " + std::to_string(count) + " " + function + "\n";
        qemu_plugin_outs(line.c_str());
    }
}

void OnExit(qemu_plugin_id_t, void*) {
    if (perFunction) PrintFunctions();
    char line[64];
    std::snprintf(line, sizeof line, "vestaro instructions: %" PRIu64 "\n", executed);
    qemu_plugin_outs(line);
}

}  // namespace

int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t*, int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "functions=on") == 0) {
            perFunction = true;
        } else if (std::strcmp(argv[i], "functions=off") != 0) {
            std::fprintf(stderr, "vestaro_count_instructions: %s: is not functions=on or off\n",
                         argv[i]);
            return -1;  // QEMU then refuses the plugin and stops
        }
    }
    qemu_plugin_register_vcpu_tb_trans_cb(id, OnTranslation);
    qemu_plugin_register_atexit_cb(id, OnExit, nullptr);
    return 0;
}
