// Checks every model of assets/models/ (or the files named) with the Khronos glTF validator
// and prints each error and warning; exits 1 when any file has an error.
import { readFileSync, readdirSync } from "node:fs";
import { basename, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import validator from "gltf-validator";

const root = resolve(fileURLToPath(import.meta.url), "../../..");
const folder = join(root, "assets", "models");
const files = process.argv.length > 2
  ? process.argv.slice(2)
  : readdirSync(folder).filter((f) => f.endsWith(".glb")).sort().map((f) => join(folder, f));

let failed = 0;
for (const file of files) {
  const report = await validator.validateBytes(new Uint8Array(readFileSync(file)), {
    uri: basename(file),
    maxIssues: 50,
    externalResourceFunction: () => Promise.reject(new Error("models hold no other file")),
  });
  const { numErrors, numWarnings, messages } = report.issues;
  for (const m of messages.filter((m) => m.severity <= 1)) {
    console.log(`${basename(file)}: ${m.severity === 0 ? "error" : "warning"} ${m.code} at ${m.pointer ?? ""}: ${m.message}`);
  }
  if (numErrors > 0) {
    failed += 1;
  }
  console.log(`${basename(file)}: ${numErrors} errors, ${numWarnings} warnings`);
}
console.log(`validate: ${files.length} models, ${failed} with errors`);
process.exit(failed > 0 ? 1 : 0);
