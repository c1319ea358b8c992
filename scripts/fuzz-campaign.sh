#!/usr/bin/env bash
# Long fuzz campaigns: builds the fuzz preset, then runs the fuzz targets side
# by side at the lowest CPU priority. What it takes and where it writes: usage()
# below, or scripts/fuzz-campaign.sh --help.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(game_event_fuzzer skeleton_fuzzer raster_fuzzer mod_info_fuzzer)

usage() {
  cat <<USAGE
usage: scripts/fuzz-campaign.sh [--runs N] [--time SECONDS] [--workers N] [--dry-run] [TARGET...]

Builds the fuzz preset, then runs every fuzz target (or the ones named) side by
side at the lowest CPU priority until each has run its number of inputs or its
time is up.

  --runs N        inputs per target and worker (default 10000000, or no limit
                  when --time is given alone)
  --time SECONDS  stop a target after this long even if its inputs are not done
  --workers N     processes per target, sharing its corpus (default 1, at
                  most the machine's cores); one target with as many workers
                  as the machine has cores uses it all
  --dry-run       check the command line, say what would run, and stop there
  TARGET          ${all_targets[*]}
  -h, --help      this text

Each target starts from its committed seeds (fuzz/corpus/TARGET) plus what
earlier campaigns kept (out/fuzz/corpus/TARGET, where new inputs go; the
workers of a target read each other's). A fault stops that worker and leaves
the input in out/fuzz/artifacts/TARGET/; replay it with build/fuzz/fuzz/TARGET
FILE (VESTARO_FUZZ_TRACE=1 prints the game events step by step). Logs go to
out/fuzz/logs/TARGET.log (worker 0; TARGET.1.log and on for the others), each
line after the second it was written, counted from the start. The summary at
the end gives per target the inputs, their rate, the coverage (libFuzzer's
cov: the code edges reached), when coverage last grew, and whether the run was
clean.

Exit code: 0 every target clean, 1 a fault, 2 a wrong command line (one line
on stderr says what is wrong).
USAGE
}

# A wrong command line: one line on stderr, what is wrong.
usage_error() {
  echo "fuzz-campaign.sh: $1" >&2
  exit 2
}

# A whole number from 0 to 2147483647 (libFuzzer reads -runs and -max_total_time
# as 32-bit numbers): decimal digits, leading zeros allowed; printed without them.
whole_number() { # OPTION VALUE
  local digits=${2#"${2%%[!0]*}"}
  [[ $2 =~ ^[0-9]+$ ]] && ((${#digits} <= 10)) && ((10#${digits:-0} <= 2147483647)) ||
    usage_error "$1 needs a whole number from 0 to 2147483647, not $2"
  echo $((10#${digits:-0}))
}

runs=""
time_limit=0
workers=1
dry_run=0
targets=()
seen=" "
while (($#)); do
  case "$1" in
    -*)
      option=$1
      [[ $option == -h ]] && option=--help
      [[ $seen != *" $option "* ]] || usage_error "$1 is given twice (each option once)"
      seen+="$option "
      ;;
  esac
  case "$1" in
    --runs | --time | --workers)
      (($# >= 2)) || usage_error "$1 needs a whole number from 0 to 2147483647, not nothing"
      value=$(whole_number "$1" "$2") || exit 2
      case "$1" in
        --runs) runs=$value ;;
        --time) time_limit=$value ;;
        --workers) workers=$value ;;
      esac
      shift 2
      ;;
    --dry-run)
      dry_run=1
      shift
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) usage_error "unknown option $1 (--help lists them)" ;;
    *)
      [[ " ${all_targets[*]} " == *" $1 "* ]] || usage_error "no fuzz target named $1"
      # Two workers of one target would write one log.
      [[ " ${targets[*]} " != *" $1 "* ]] || usage_error "$1 is named twice (--workers runs more of it)"
      targets+=("$1")
      shift
      ;;
  esac
done
((${#targets[@]})) || targets=("${all_targets[@]}")
# A campaign given only a time runs for that time, however fast its target is.
if [[ -z $runs ]]; then
  if ((time_limit > 0)); then runs=-1; else runs=10000000; fi
fi
((workers >= 1)) || usage_error "--workers needs at least 1"
# Each worker is a process that keeps a core busy: more of them than cores only
# share the cores, and the extra ones add memory, not inputs.
cores=$(nproc)
((workers <= cores)) ||
  usage_error "--workers $workers is more than this machine's $cores cores (one worker per core at most)"

if ((dry_run)); then
  if ((runs < 0)); then runs_said="no limit of inputs"; else runs_said="$runs inputs"; fi
  if ((time_limit > 0)); then time_said="at most $time_limit s"; else time_said="no time limit"; fi
  echo "would run ${targets[*]} with $workers worker(s) each, $runs_said per worker, $time_said"
  exit 0
fi

scripts/setup.sh tests
cmake --preset fuzz >/dev/null
nice -n 19 cmake --build --preset fuzz -j2

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p out/fuzz/logs out/fuzz/bin

log_of() { # TARGET WORKER
  if (($2 == 0)); then echo "out/fuzz/logs/$1.log"; else echo "out/fuzz/logs/$1.$2.log"; fi
}

# Each line of the fuzzer's output after the seconds since the campaign began.
stamp() {
  local start=$1 line
  while IFS= read -r line; do
    printf '%d %s\n' $((SECONDS - start)) "$line"
  done
}

pids=()
names=()
campaign_start=$SECONDS
for t in "${targets[@]}"; do
  mkdir -p "out/fuzz/corpus/$t" "out/fuzz/artifacts/$t"
  # A copy, so the build tree can be rebuilt while a campaign runs.
  cp "build/fuzz/fuzz/$t" "out/fuzz/bin/$t.$$"
  for ((w = 0; w < workers; ++w)); do
    log=$(log_of "$t" $w)
    (
      set +e
      nice -n 19 "out/fuzz/bin/$t.$$" -runs="$runs" -max_total_time="$time_limit" \
        -print_final_stats=1 -timeout=60 -artifact_prefix="out/fuzz/artifacts/$t/" \
        "out/fuzz/corpus/$t" "fuzz/corpus/$t" 2>&1 | stamp "$campaign_start" >"$log"
      exit "${PIPESTATUS[0]}"
    ) &
    pids+=($!)
    names+=("$t")
    echo "$t: worker $w, pid $!, log $log"
  done
done

# The summary of one target from its workers' logs: inputs and rate summed,
# the largest coverage, the second it last grew.
summarise() { # TARGET RESULT
  local t=$1 result=$2 executed=0 rate=0 cov=0 grew=0 end=0 w log
  for ((w = 0; w < workers; ++w)); do
    log=$(log_of "$t" $w)
    executed=$((executed + $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)))
    rate=$((rate + $(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)))
    read -r c g e < <(awk '{ if (match($0, / cov: [0-9]+/)) { v = substr($0, RSTART + 6, RLENGTH - 6) + 0;
                               if (v > best) { best = v; at = $1 } } last = $1 }
                           END { print best + 0, at + 0, last + 0 }' "$log")
    ((c > cov)) && cov=$c
    ((g > grew)) && grew=$g
    ((e > end)) && end=$e
  done
  echo "$t: $executed inputs at $rate a second ($workers worker(s)), coverage $cov edges, last grew at ${grew} s of ${end} s, $result"
}

status=0
for t in "${targets[@]}"; do
  result="clean"
  for i in "${!names[@]}"; do
    [[ ${names[$i]} == "$t" ]] || continue
    if ! wait "${pids[$i]}"; then
      if grep -q 'run interrupted' out/fuzz/logs/"$t"*.log; then
        result="clean until interrupted"  # a signal from outside, not a fault
      else
        result="FAULT (see out/fuzz/artifacts/$t/)"
        status=1
      fi
    fi
  done
  rm -f "out/fuzz/bin/$t.$$"
  summarise "$t" "$result"
done
exit $status
