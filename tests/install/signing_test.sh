#!/usr/bin/env bash
# `make dist` given a certificate: a throwaway code-signing certificate, made here with openssl under a CA of
# its own, signs the release through the build's own dist target, once as PEM files and once as a PKCS#12
# file with its password in SIGN_PASSWORD. Then, against that CA and no other:
#   - Corvalin.exe in the zip, Corvalin.exe in the MSI (unpacked with msitools) and the MSI itself carry a
#     valid signature by that certificate, and a byte changed after signing makes the check fail;
#   - the signed program keeps the version information, icon and manifest of the built one, and runs a
#     whole Generate under Wine;
#   - settings that cannot sign stop the build, and without a certificate the release is unsigned again,
#     as it was, and the build says so.
#
#   signing_test.sh BUILD_DIR WINE_ENV SIGNED_PROGRAM_TEST
set -euo pipefail
build=$1 wine_env=$2 signed_program_test=$3

for tool in openssl osslsigncode msiextract wrestool; do
  if ! command -v "$tool" >/dev/null; then
    echo "Skipped: $tool is missing (scripts/install-deps.sh installs it)."
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/corvalin-signing.XXXXXX")
unsigned() { env -u SIGN_CERT -u SIGN_KEY -u SIGN_PKCS12 -u SIGN_PASSWORD -u SIGN_TIMESTAMP_URL "$@"; }
# Whatever happens, the build is left with the unsigned release it had.
trap 'unsigned cmake --build "$build" --target dist >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
failures=0
check() { # DESCRIPTION COMMAND...: runs the command, and counts a failure
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# The throwaway certificate authority, and a code-signing certificate under it.
cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Corvalin Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Corvalin Test Signer" 2>/dev/null
printf '%s\n' "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
  "extendedKeyUsage=codeSigning" >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signer.pem -days 2 \
  -extfile signer.ext 2>/dev/null
password="pw $(openssl rand -hex 8)"
PKCS12_PASSWORD=$password openssl pkcs12 -export -out signer.p12 -inkey signer.key -in signer.pem \
  -certfile ca.pem -passout env:PKCS12_PASSWORD

msi=$(ls "$build"/dist/Corvalin-*.msi)
zip=$(ls "$build"/dist/Corvalin-*-portable.zip)
released=$build/release/Corvalin.exe

signed_by_test_ca() { # FILE: a valid signature, by our signer, that our CA vouches for
  local report
  report=$(osslsigncode verify -CAfile "$work/ca.pem" -in "$1" 2>&1) || { echo "$report" | tail -5; return 1; }
  grep -q "Subject: /CN=Corvalin Test Signer" <<<"$report" && grep -q "Signature verification: ok" <<<"$report"
}
not_verified() { ! osslsigncode verify -CAfile "$work/ca.pem" -in "$1" >/dev/null 2>&1; }
same_resources() { # A B: version information (16), icons (3, 14) and manifest (24) alike
  local type
  for type in 16 3 14 24; do
    cmp -s <(wrestool -x --raw -t "$type" "$1") <(wrestool -x --raw -t "$type" "$2") || return 1
    [ "$(wrestool -x --raw -t "$type" "$1" | wc -c)" -gt 0 ] || return 1
  done
}
windows_path() { echo "Z:${1//\//\\}"; }

for how in pem pkcs12; do
  echo "== signed from $how"
  if [ $how = pem ]; then
    log=$(SIGN_CERT=$work/signer.pem SIGN_KEY=$work/signer.key cmake --build "$build" --target dist 2>&1)
  else
    log=$(SIGN_PKCS12=$work/signer.p12 SIGN_PASSWORD=$password cmake --build "$build" --target dist 2>&1)
  fi
  check "the build says the release is signed" grep -q "Release signed with" <<<"$log"
  check "the password is nowhere in the build's output" bash -c '! grep -qF -- "$1" <<<"$2"' _ "$password" "$log"

  rm -rf "$work/zip" "$work/msi" && mkdir -p "$work/zip" "$work/msi"
  (cd "$work/zip" && cmake -E tar xf "$zip")
  msiextract -C "$work/msi" "$msi" >/dev/null
  inside_msi=$(find "$work/msi" -name Corvalin.exe | head -n 1)
  check "Corvalin.exe in the zip is signed" signed_by_test_ca "$work/zip/Corvalin.exe"
  check "Corvalin.exe in the MSI is signed" test -n "$inside_msi"
  [ -z "$inside_msi" ] || check "  ... by the test signer" signed_by_test_ca "$inside_msi"
  check "the MSI is signed" signed_by_test_ca "$msi"
  check "the check trusts only the CA given: against the system's, the signature is not trusted" \
    bash -c '! osslsigncode verify -in "$1" >/dev/null 2>&1' _ "$work/zip/Corvalin.exe"
  check "the signed program keeps the built one's version, icon and manifest" \
    same_resources "$build/Corvalin.exe" "$work/zip/Corvalin.exe"
  cp "$work/zip/Corvalin.exe" "$work/tampered.exe"
  printf '\x90' | dd of="$work/tampered.exe" bs=1 seek=8192 conv=notrunc 2>/dev/null
  check "a byte changed after signing fails the check" not_verified "$work/tampered.exe"
done

echo "== the signed program at work"
check "a signed Corvalin.exe runs a whole Generate" \
  env SIGNED_CORVALIN="$(windows_path "$work/zip/Corvalin.exe")" "$wine_env" exec "$signed_program_test"

echo "== settings that cannot sign"
check "a certificate without its key stops the build" \
  bash -c '! SIGN_CERT="$1" cmake --build "$2" --target dist >/dev/null 2>&1' _ "$work/signer.pem" "$build"
check "a missing PKCS#12 file stops the build" \
  bash -c '! SIGN_PKCS12="$1/none.p12" cmake --build "$2" --target dist >/dev/null 2>&1' _ "$work" "$build"

echo "== no certificate"
log=$(unsigned cmake --build "$build" --target dist 2>&1)
check "the build says the release is not signed" grep -q "Release not signed" <<<"$log"
check "the released program is the built one again" cmp -s "$released" "$build/Corvalin.exe"
check "the MSI is unsigned again" not_verified "$msi"

echo "$failures failed"
[ "$failures" -eq 0 ]
