#!/bin/sh
# Runs one test in an empty home and config folders of its own, made inside $1 and removed after,
# so tests that run side by side never share a settings file. The rest of the arguments: the test.
set -eu
root=$1
shift
mkdir -p "$root"
home=$(mktemp -d "$root/home.XXXXXX")
status=0
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CONFIG_DIRS=$home/etc-xdg XDG_CACHE_HOME=$home/.cache \
    "$@" || status=$?
rm -rf "$home"
exit "$status"
