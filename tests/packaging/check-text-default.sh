#!/usr/bin/env bash
# Installing the package leaves text files with the program that opened them before, and Quillstrip
# stays among the applications "Open With" offers for any file. Beside the unpacked package ($1)
# stands another editor registered for text/plain, in scratch data folders with no default chosen
# anywhere; GLib (gio, which GNOME's xdg-open uses) and xdg-mime (the generic desktop's choice) are
# asked before and after.
set -euo pipefail
root=$1
ours=example.corvanta.Quillstrip.desktop
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

in_scratch() {
    local scratch=$1
    shift
    env -i PATH="$root/usr/bin:/usr/bin:/bin" HOME="$scratch/home" \
        XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/etc/xdg" \
        XDG_DATA_HOME="$scratch/data" XDG_DATA_DIRS="$scratch/share" "$@"
}

text_defaults() {
    in_scratch "$1" gio mime text/plain | sed -n 's/^Default application for .*: //p'
    in_scratch "$1" xdg-mime query default text/plain
}

# The desktop database lists the applications for a type by desktop ID, so the other editor's ID
# sorts once before ours and once after it.
for editor in com.example.TextEditor.desktop org.example.TextEditor.desktop; do
    scratch=$work/$editor
    apps=$scratch/share/applications
    mkdir -p "$scratch/home" "$apps"
    printf '[Desktop Entry]\nType=Application\nName=Text Editor\nExec=true %%F\nMimeType=text/plain;\n' \
        >"$apps/$editor"
    update-desktop-database "$apps"
    before=$(text_defaults "$scratch")
    test "$before" = "$editor"$'\n'"$editor"

    # What installing does: the package's files land, then dpkg's trigger rebuilds the cache.
    cp -r "$root/usr/share/applications/." "$apps"
    update-desktop-database "$apps"
    after=$(text_defaults "$scratch")
    if [ "$after" != "$before" ]; then
        echo "installing beside $editor changed the text/plain default (gio, xdg-mime) to:" $after
        exit 1
    fi
done

# Without a MIME type of its own the entry is one of all applications, which the desktop lists when
# it is shown, its program is on PATH (GLib drops an entry whose program it cannot find) and its
# command line takes the chosen files.
entry=$root/usr/share/applications/$ours
entry_key() {
    sed -n "/^\[Desktop Entry\]/,/^\[/s/^$1=//p" "$entry"
}
exec_line=$(entry_key Exec)
problems=()
[ "$(entry_key Type)" = Application ] || problems+=("is not an application")
[ "$(entry_key NoDisplay)" != true ] || problems+=("is hidden by NoDisplay")
[ "$(entry_key Hidden)" != true ] || problems+=("is hidden by Hidden")
[ -x "$root/usr/bin/${exec_line%% *}" ] || problems+=("starts a program not installed in /usr/bin")
[[ " $exec_line " =~ \ %[fFuU]\  ]] || problems+=("takes no files on its command line")
for problem in "${problems[@]}"; do
    echo "$ours $problem"
done
[ ${#problems[@]} -eq 0 ]
