#!/usr/bin/env bash
# Builds the loader fuzz targets into build-fuzz/ and runs each for a fixed number of
# executions (default 20000, a few seconds each) on a fresh copy of its seed corpus.
# Fails when any target finds a crash, hang, leak, excess memory use or undefined behaviour.
#   bash scripts/fuzz.sh [executions-per-target]
# FUZZ_JOBS=N splits the executions over N parallel processes; FUZZ_TARGETS="Map Seas" picks
# targets; FUZZ_ARGS passes further libFuzzer options.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

runs=${1:-20000}
jobs=${FUZZ_JOBS:-1}
build=${BUILD_DIR:-build-fuzz}
targets=${FUZZ_TARGETS:-"Map Army Battle Countries WaterTerritories Seas RiverNames BridgeNames Cities CityParameters UrbanAreas Flags"}
[[ "$runs" =~ ^[0-9]+$ && "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [executions-per-target]" >&2; exit 2; }

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DKELMAR_FUZZ=ON -DKELMAR_TESTS=OFF \
    -DKELMAR_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target kelmar_fuzz --parallel "$(nproc)"

# Corpus folder and dictionary of each target.
declare -A corpus=([Map]=map [Army]=army [Battle]=battle [Countries]=countries
                   [WaterTerritories]=water-territories [Seas]=seas [RiverNames]=river-names
                   [BridgeNames]=bridge-names [Cities]=cities [CityParameters]=city-parameters
                   [UrbanAreas]=urban [Flags]=flags)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
for target in $targets; do
    name=${corpus[$target]:?unknown target $target}
    run="$root/$build/fuzz-run/$name"
    findings="$root/$build/fuzz-findings/$name"
    rm -rf "$run" "$findings"
    mkdir -p "$run/corpus" "$findings"
    cp fuzz/corpus/"$name"/* "$run/corpus/"
    # Each job runs its share; several jobs write their own logs fuzz-<n>.log into the folder.
    parallel=()
    [[ $jobs -gt 1 ]] && parallel=(-jobs="$jobs" -workers="$jobs")
    status=0
    (cd "$run" && "$root/$build/fuzz/${target}Fuzz" -runs=$(( (runs + jobs - 1) / jobs )) \
        "${parallel[@]}" -rss_limit_mb=2048 -timeout=10 -dict="$root/fuzz/dict/$name.dict" \
        -artifact_prefix="$findings/" -print_final_stats=1 ${FUZZ_ARGS:-} corpus \
        >"$run/fuzz.log" 2>&1) || status=$?
    logs=("$run/fuzz.log")
    [[ $jobs -gt 1 ]] && logs=("$run"/fuzz-[0-9]*.log)
    executions=$(cat "${logs[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' |
                 awk '{ s += $1 } END { print s + 0 }')
    found=$(find "$findings" -type f | wc -l)
    echo "$target: $executions executions, $found findings, exit $status"
    if [[ $status -ne 0 || $found -ne 0 ]]; then
        failed=1
        find "$findings" -type f | sed 's/^/  finding: /'
        grep -h -m 20 -E 'ERROR|runtime error|SUMMARY|invalid|not a std::exception' "${logs[@]}" | sed 's/^/  /' || true
    fi
done
exit $failed
