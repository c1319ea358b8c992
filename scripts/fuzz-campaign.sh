#!/usr/bin/env bash
# Long fuzz campaigns: builds the fuzz preset, then runs the fuzz targets side
# by side at the lowest CPU priority. What it takes and where it writes: usage()
# below, or scripts/fuzz-campaign.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(game_event_fuzzer skeleton_fuzzer raster_fuzzer mod_info_fuzzer)

usage() {
  cat <<USAGE
usage: scripts/fuzz-campaign.sh [--runs N] [--time SECONDS] [TARGET...]

Builds the fuzz preset, then runs every fuzz target (or the ones named) side by
side at the lowest CPU priority until each has run its number of inputs or its
time is up.

  --runs N        inputs per target (default 10000000)
  --time SECONDS  stop a target after this long even if its inputs are not done
  TARGET          ${all_targets[*]}
  -h, --help      this text

Each target starts from its committed seeds (fuzz/corpus/TARGET) plus what
earlier campaigns kept (out/fuzz/corpus/TARGET, where new inputs go). A fault
stops that target and leaves the input in out/fuzz/artifacts/TARGET/; replay
it with build/fuzz/fuzz/TARGET FILE (VESTARO_FUZZ_TRACE=1 prints the game
events step by step). Logs go to out/fuzz/logs/TARGET.log; the summary at
the end gives the inputs each target ran and whether it ran clean.
USAGE
}

# A wrong command line: what is wrong, then the usage, on stderr.
usage_error() {
  echo "fuzz-campaign.sh: $1" >&2
  usage >&2
  exit 2
}

runs=10000000
time_limit=0
targets=()
while (($#)); do
  case "$1" in
    --runs | --time)
      [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage_error "$1 needs a whole number"
      if [[ $1 == --runs ]]; then runs="$2"; else time_limit="$2"; fi
      shift 2
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) usage_error "unknown option $1" ;;
    *)
      [[ " ${all_targets[*]} " == *" $1 "* ]] || usage_error "no fuzz target named $1"
      targets+=("$1")
      shift
      ;;
  esac
done
((${#targets[@]})) || targets=("${all_targets[@]}")

scripts/setup.sh tests
cmake --preset fuzz >/dev/null
nice -n 19 cmake --build --preset fuzz -j2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p out/fuzz/logs out/fuzz/bin
pids=()
for t in "${targets[@]}"; do
  mkdir -p "out/fuzz/corpus/$t" "out/fuzz/artifacts/$t"
  # A copy, so the build tree can be rebuilt while a campaign runs.
  cp "build/fuzz/fuzz/$t" "out/fuzz/bin/$t.$$"
  nice -n 19 "out/fuzz/bin/$t.$$" -runs="$runs" -max_total_time="$time_limit" \
    -print_final_stats=1 -timeout=60 -artifact_prefix="out/fuzz/artifacts/$t/" \
    "out/fuzz/corpus/$t" "fuzz/corpus/$t" >"out/fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
  echo "$t: pid $!, log out/fuzz/logs/$t.log"
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    result="clean"
  elif grep -q 'run interrupted' "out/fuzz/logs/$t.log"; then
    result="clean until interrupted"  # a signal from outside, not a fault
  else
    result="FAULT (see out/fuzz/artifacts/$t/)"
    status=1
  fi
  rm -f "out/fuzz/bin/$t.$$"
  log="out/fuzz/logs/$t.log"
  executed=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  echo "$t: ${executed:-?} inputs at ${rate:-?} a second, $result"
done
exit $status
