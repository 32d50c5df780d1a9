# The crash trial's balance check. Reads a killed game's log (the embedded economy's lines
# "Economy: #N sent (LABEL): CUR +D CUR -D ..." and "Economy: #N applied" / "refused"), then
# lines "stored CURRENCY BALANCE" (the database after the kill). Prints "ok K/M" when the stored
# balances equal every applied change plus K of the M changes still in flight, taken whole
# (each one all or none), else "mismatch ..." with the figures.
/^Economy: #[0-9]+ sent / {
    n = substr($2, 2) + 0
    sent[n] = 1
    line = $0
    sub(/^[^)]*\): ?/, "", line)
    # the label may itself hold "): " only in theory; labels are the game's own
    k = split(line, parts, " ")
    for (i = 1; i + 1 <= k; i += 2) {
        cur = parts[i]; amount = parts[i + 1] + 0
        delta[n, cur] += amount
        currencies[cur] = 1
    }
    next
}
/^Economy: #[0-9]+ (applied|refused)$/ { n = substr($2, 2) + 0; answer[n] = $3; next }
$1 == "stored" { stored[$2] = $3 + 0; currencies[$2] = 1; next }
END {
    for (c in currencies) { expected[c] = 0 }
    m = 0
    for (n in sent) {
        if (answer[n] == "applied") { for (c in currencies) expected[c] += delta[n, c] }
        else if (answer[n] == "") { open[m++] = n }
    }
    # Some of the changes in flight may have been stored: try each subset (there are few).
    if (m > 16) { print "mismatch: " m " changes in flight, too many to try"; exit }
    total = 2 ^ m
    for (mask = 0; mask < total; mask++) {
        good = 1
        for (c in currencies) {
            sum = expected[c]
            for (i = 0; i < m; i++) if (int(mask / 2 ^ i) % 2 == 1) sum += delta[open[i], c]
            if (sum != stored[c] + 0) { good = 0; break }
        }
        if (good) {
            used = 0
            for (i = 0; i < m; i++) if (int(mask / 2 ^ i) % 2 == 1) used++
            print "ok " used "/" m
            exit
        }
    }
    out = "mismatch:"
    for (c in currencies) out = out " " c " stored " (stored[c] + 0) " acknowledged " expected[c]
    print out " (" m " in flight)"
}
