#!/usr/bin/env bash
# Authenticode signatures (SHA-256) on what `make dist` ships, with Debian's osslsigncode, when a certificate
# is given in the environment:
#
#   SIGN_CERT and SIGN_KEY   the certificate (its chain may follow it) and the private key, PEM files
#   SIGN_PKCS12              or a PKCS#12 file with both
#   SIGN_PASSWORD            the password of the PKCS#12 file or of an encrypted key: only ever from the
#                            environment, and handed to osslsigncode on its standard input, never on a
#                            command line that other users of the machine can read
#   SIGN_TIMESTAMP_URL       an RFC 3161 time-stamp server, optional
#
#   sign.sh settings STAMP   says, in one line, whether the release will be signed and with what; writes
#                            the settings' fingerprint into STAMP when it has changed, so that what depends
#                            on STAMP is signed again, or made unsigned again
#   sign.sh file FILE        signs FILE in place when a certificate is given; leaves it alone otherwise
#
# Settings that cannot give a signature (a certificate without its key, a file that is missing) stop the
# build: a release meant to be signed is never shipped unsigned.
set -euo pipefail

fail() {
  echo "sign.sh: $*" >&2
  exit 1
}

mode() { # pem, pkcs12 or none, after checking the settings
  if [ -n "${SIGN_PKCS12:-}" ]; then
    [ -z "${SIGN_CERT:-}${SIGN_KEY:-}" ] || fail "give SIGN_PKCS12, or SIGN_CERT and SIGN_KEY, not both"
    [ -f "$SIGN_PKCS12" ] || fail "SIGN_PKCS12: no file $SIGN_PKCS12"
    echo pkcs12
  elif [ -n "${SIGN_CERT:-}${SIGN_KEY:-}" ]; then
    [ -n "${SIGN_CERT:-}" ] || fail "SIGN_KEY is given without SIGN_CERT"
    [ -n "${SIGN_KEY:-}" ] || fail "SIGN_CERT is given without SIGN_KEY"
    [ -f "$SIGN_CERT" ] || fail "SIGN_CERT: no file $SIGN_CERT"
    [ -f "$SIGN_KEY" ] || fail "SIGN_KEY: no file $SIGN_KEY"
    echo pem
  else
    echo none
  fi
}

settings() {
  local stamp=$1 how fingerprint
  how=$(mode)
  case "$how" in
    none)
      echo "Release not signed: no certificate given (SIGN_CERT and SIGN_KEY, or SIGN_PKCS12)."
      fingerprint=none
      ;;
    *)
      command -v osslsigncode >/dev/null || fail "osslsigncode is needed to sign (Debian package osslsigncode)"
      local credentials=${SIGN_PKCS12:-$SIGN_CERT}
      echo "Release signed with $(realpath "$credentials")${SIGN_TIMESTAMP_URL:+, time-stamped by $SIGN_TIMESTAMP_URL}."
      # What the certificate is, and where the key lies: never the key's or the password's content.
      fingerprint="$how $(sha256sum <"$credentials" | cut -d' ' -f1) $(realpath "${SIGN_KEY:-$SIGN_PKCS12}")"
      fingerprint+=" $(stat -c %Y "${SIGN_KEY:-$SIGN_PKCS12}") ${SIGN_TIMESTAMP_URL:-}"
      ;;
  esac
  mkdir -p "$(dirname "$stamp")"
  [ "$(cat "$stamp" 2>/dev/null)" = "$fingerprint" ] || echo "$fingerprint" >"$stamp"
}

sign_file() {
  local file=$1 how
  how=$(mode)
  [ "$how" != none ] || return 0
  local args=(sign -h sha256 -n Corvalin)
  if [ "$how" = pkcs12 ]; then args+=(-pkcs12 "$SIGN_PKCS12"); else args+=(-certs "$SIGN_CERT" -key "$SIGN_KEY"); fi
  [ -z "${SIGN_TIMESTAMP_URL:-}" ] || args+=(-ts "$SIGN_TIMESTAMP_URL")
  rm -f "$file.signed"
  if [ -n "${SIGN_PASSWORD:-}" ]; then
    # printf is the shell's own: the password appears in no process's command line.
    printf '%s' "$SIGN_PASSWORD" | osslsigncode "${args[@]}" -readpass /dev/stdin -in "$file" -out "$file.signed" \
      >/dev/null || fail "osslsigncode could not sign $file"
  else
    osslsigncode "${args[@]}" -in "$file" -out "$file.signed" </dev/null >/dev/null ||
      fail "osslsigncode could not sign $file"
  fi
  mv "$file.signed" "$file"
}

case "${1:-}" in
  settings) settings "${2:?usage: sign.sh settings STAMP}" ;;
  file) sign_file "${2:?usage: sign.sh file FILE}" ;;
  *) fail "usage: sign.sh settings STAMP | file FILE" ;;
esac
