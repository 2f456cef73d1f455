#!/usr/bin/env bash
# Prints a converted text of several pages, with lines wider than the page, through the real main
# window onto a private CUPS server whose default queue writes a PDF, and finds every word of the
# text, in order, in that PDF. The machine's own print setup is never touched: the server has its
# own configuration, spool and socket in the check's temporary folder, and CUPS_SERVER points there.
source "$(dirname "$0")/x-session.sh"
# cupsd and lpadmin live in /usr/sbin, which a user's PATH may leave out.
export PATH="$PATH:/usr/sbin"

start_print_server() {
    local cups="$work/cups"
    mkdir -p "$cups"/{etc,spool,cache,state,log,tmp}
    # As root the server runs its filters as "lp", which must reach its temporary folder.
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$work" "$cups"
        chown root:lp "$cups/tmp"
        chmod 1770 "$cups/tmp"
    fi
    cat >"$cups/etc/cupsd.conf" <<EOF
Listen $cups/cups.sock
Browsing No
LogLevel warn
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
EOF
    cat >"$cups/etc/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
FileDevice Yes
EOF
    cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" &
    pids+=($!)
    export CUPS_SERVER="$cups/cups.sock"
    # lpstat -r exits 0 either way: wait for its words, or lpadmin races the server's start.
    timeout 20 bash -c 'until [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; do :; done' ||
        fail "cupsd did not start"
    # A driver that hands the PDF on unchanged, and the file device as the "printer".
    lpadmin -p QuillstripPDF -E -v "file://$work/out/printed.pdf" \
        -m lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd 2>"$work/lpadmin.log" ||
        fail "no PDF queue: $(cat "$work/lpadmin.log")"
    lpadmin -d QuillstripPDF || fail "the PDF queue is not the default"
}

# 150 lines of numbered accented words; every seventh line is far wider than the page.
write_long_text() {
    local line word
    for ((line = 1; line <= 150; line++)); do
        local words=$((line % 7 == 0 ? 60 : 4))
        for ((word = 1; word <= words; word++)); do
            printf 'caf\xc3\xa9%03dw%02d ' "$line" "$word"
        done
        printf '\n'
    done >"$1"
}

step "private print server"
start_print_server

step "load, convert and print a long text"
write_long_text "$work/long.txt"
start_program
main=$(window '^Quillstrip Software$') || fail "the main window did not appear"
click_twips "$main" 120 2950 3840 405            # Load Text From Text File
dialog=$(window '^Open') || fail "no open dialog"
type_into "$dialog" "$work/long.txt"
press "$dialog" Return
wait_closed '^Open' || fail "the open dialog stayed"
act_for_message "Start Conversion" Return click_twips "$main" 120 3970 7800 405
click_twips "$main" 4080 6820 3840 405           # Print Results
wait_for_file "$work/out/printed.pdf" || fail "nothing was printed: $(tail -n 5 "$work/cups/log/error_log")"
timeout 20 bash -c 'while [ -n "$(lpstat -o)" ]; do :; done' || fail "the print job did not finish"

step "every word, in order, in the PDF"
pdfinfo "$work/out/printed.pdf" | grep -qx 'Title: *Quillstrip' ||
    fail "the document is not titled Quillstrip: $(pdfinfo "$work/out/printed.pdf" | grep Title)"
pages=$(pdfinfo "$work/out/printed.pdf" | sed -n 's/^Pages: *//p')
[ "$pages" -ge 3 ] || fail "only $pages pages printed"
expected=$(sed 's/\xc3\xa9/e/g' "$work/long.txt" | tr -s ' \n' '\n\n' | grep .)
# Qt numbers the pages at their feet; no word of the text is a bare number.
printed=$(pdftotext "$work/out/printed.pdf" - | tr -s ' \n\f' '\n\n\n' | grep -vx '[0-9]*')
[ "$printed" = "$expected" ] ||
    fail "printed words differ: $(diff <(echo "$expected") <(echo "$printed") | head -n 5)"
echo "print check passed ($pages pages)"
