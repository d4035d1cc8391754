# Shared by run.sh and test.sh, which source it from the project's root.

install_missing_packages() {
    local wanted missing=() package
    mapfile -t wanted < <(grep -v -e '^#' -e '^$' packages.txt)

    if ! command -v apt-get >/dev/null; then
        echo "No apt-get here. Should the build fail, install your system's counterparts of: ${wanted[*]}" >&2
        return
    fi
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1 werror=OFF
    shift
    [ "${CI:-}" != true ] || werror=ON
    cmake --preset "$preset" -DKX_WERROR=$werror --log-level=WARNING >/dev/null
    cmake --build --preset "$preset" --target "${@:-all}"
}
