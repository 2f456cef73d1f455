#!/usr/bin/env bash
# Batch runs of the transformer: the engine's wait against a plain spawn loop on 2,000 small files.
set -euo pipefail
"$1/bench/EngineThroughputBench" 2000
