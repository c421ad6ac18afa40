#!/usr/bin/env bash
# A standard web audit of the browser build: Lighthouse 12.2.3 (pinned in tests/web's package
# lock) with its mobile preset (a mid-range phone: 4x slower CPU, a slow 4G network, simulated)
# in the system Chromium, against build-web/ served locally. Prints the four category scores,
# the total blocking time and the longest main-thread task; scores move with the machine's load,
# so run it a few times when comparing. Usage: bench/web_audit.sh [RUNS] (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1}
[[ -f build-web/sw.js ]] || { echo "web_audit: build the browser version first (scripts/build-web.sh)" >&2; exit 1; }
if [[ ! -f tests/web/node_modules/lighthouse/package.json ]]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
out=$(mktemp -d /tmp/varnik-audit-XXXXXX)
node scripts/serve-web.js build-web 0 > "$out/server.log" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$out"' EXIT
for _ in $(seq 50); do grep -q http "$out/server.log" 2>/dev/null && break; sleep 0.1; done
url=$(grep -o 'http://[^ ]*' "$out/server.log")
for run in $(seq "$runs"); do
  CHROME_PATH=/usr/bin/chromium node tests/web/node_modules/lighthouse/cli/index.js "$url" --quiet \
    --only-categories=performance,accessibility,best-practices,seo --output=json --output-path="$out/report.json" \
    --chrome-flags="--headless=new --no-sandbox --use-gl=angle --use-angle=swiftshader --enable-unsafe-swiftshader --mute-audio" \
    >/dev/null 2>"$out/lighthouse.log" || { cat "$out/lighthouse.log" >&2; exit 1; }
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const c = r.categories, a = r.audits;
    const tasks = (a["long-tasks"] && a["long-tasks"].details && a["long-tasks"].details.items) || [];
    const longest = tasks.reduce((m, t) => Math.max(m, t.duration), 0);
    const failed = Object.values(c).flatMap(cat => cat.auditRefs.filter(ref => ref.weight > 0 && a[ref.id].score !== null && a[ref.id].score < 1)
      .map(ref => ref.id));
    console.log(`run ${process.argv[2]}: performance ${c.performance.score.toFixed(2)}, accessibility ${c.accessibility.score.toFixed(2)}, ` +
                `best practices ${c["best-practices"].score.toFixed(2)}, SEO ${c.seo.score.toFixed(2)}; ` +
                `total blocking time ${a["total-blocking-time"].numericValue.toFixed(0)} ms, longest main-thread task ${longest.toFixed(0)} ms ` +
                `(simulated), first contentful paint ${(a["first-contentful-paint"].numericValue / 1000).toFixed(1)} s, ` +
                `largest ${(a["largest-contentful-paint"].numericValue / 1000).toFixed(1)} s`);
    if (failed.length) console.log(`  below full marks: ${[...new Set(failed)].join(", ")}`);
  ' "$out/report.json" "$run"
done
