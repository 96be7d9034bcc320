# Sourced by the scripts that take pictures of the real program under Xvfb.

# The id of the first window whose title matches $1; waits up to 20 s.
window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
        if [[ -n "$id" ]]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    echo "no window '$1'" >&2
    exit 1
}
