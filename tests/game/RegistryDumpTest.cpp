// The registered names are what scenes, stored games and scenarios use: every type, field and
// operation with its kind, printed in one stable form and compared with the committed dump. A
// C++ rename that leaks into a registered name fails here, naming the first line that moved.
// After a deliberate change of the registry, rewrite the dump with
//     CANOPY_WRITE_REGISTRY_DUMP=1 build/release/tests/canopy_game_tests --gtest_filter='Registry*'

#include "platform/registry/TypeInfo.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace canopy::test {
namespace {

// The path is built by joining adjacent string literals, so CANOPY_TEST_DATA_DIR has to expand to
// a quoted literal.
const char* const kDumpFile = CANOPY_TEST_DATA_DIR "/registry/registry.txt";

// An enum's values follow its type in braces, as in " { A=0 B=1 }", so renaming or renumbering an
// enumerator changes the dump too.
std::string typeLine(const FieldType& type) {
    std::string line = type.describe();
    if (type.kind == ValueKind::Enum && type.enumInfo) {
        line += " {";
        for (const auto& [name, value] : type.enumInfo->values) {
            line += " " + name + "=" + std::to_string(value);
        }
        line += " }";
    }
    return line;
}

std::string fieldLine(const FieldInfo& f) {
    return "  field " + f.name + ": " + typeLine(f.type) + (f.classWide ? " class-wide" : "") +
           (f.required ? " required" : "") + (f.readOnly ? " read-only" : "");
}

std::string operationLine(const OperationInfo& op) {
    std::string line = "  operation " + op.name + "(";
    for (std::size_t i = 0; i < op.params.size(); ++i) {
        // The separator goes before each parameter except the first: none gives "()", two give
        // "(a, b)".
        line += (i ? ", " : "") + typeLine(op.params[i]);
    }
    line += ")";
    if (op.result) {
        line += " -> " + typeLine(*op.result);
    }
    return line + (op.classWide ? " class-wide" : "");
}

// Related types are printed by registered name, looked up through the registry, because the text
// of a std::type_index depends on the compiler.
std::string requirementLines(const TypeRegistry& registry, const TypeInfo& type) {
    std::string lines;
    for (const std::type_index base : type.bases) {
        lines += "  base " + registry.nameOf(base) + "\n";
    }
    for (const std::type_index needed : type.requiredComponents) {
        lines += "  needs " + registry.nameOf(needed) + "\n";
    }
    for (const std::type_index needed : type.requiredParentComponents) {
        lines += "  needs in parents " + registry.nameOf(needed) + "\n";
    }
    if (type.requiresFirstChild) {
        lines += "  needs a first child\n";
    }
    // Checks appear only as a count: adding or removing one changes the dump, while swapping one
    // for another leaves it the same.
    if (!type.checks.empty()) {
        lines += "  checks " + std::to_string(type.checks.size()) + "\n";
    }
    return lines;
}

std::string registryDump() {
    const TypeRegistry& registry = TypeRegistry::global();
    std::ostringstream out;
    // Nothing is sorted here, so the dump is only as stable as the order in which types(), fields
    // and operations iterate. Reordering a type's fields therefore counts as a change.
    for (const auto& [name, type] : registry.types()) {
        out << (type->category == TypeCategory::Asset ? "asset " : "component ") << name << "\n"
            << requirementLines(registry, *type);
        for (const FieldInfo& f : type->fields) {
            out << fieldLine(f) << "\n";
        }
        for (const OperationInfo& op : type->operations) {
            out << operationLine(op) << "\n";
        }
    }
    return out.str();
}

// Walks both texts in step and returns "" when all lines agree. An inserted line is reported at
// the point of insertion, because from there on the two sides no longer line up.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) {
            return "";
        }
        if (!moreA || !moreB || lineA != lineB) {
            return "line " + std::to_string(number) + ": committed \"" + (moreA ? lineA : "") +
                   "\", registered \"" + (moreB ? lineB : "") + "\"";
        }
    }
}

TEST(RegistryDump, EveryRegisteredNameStaysAsCommitted) {
    const std::string actual = registryDump();
    // Only the variable's presence counts, whatever its value. The temporary stream closes at the
    // end of its statement, so the read below sees the complete new dump.
    if (std::getenv("CANOPY_WRITE_REGISTRY_DUMP")) {
        std::ofstream(kDumpFile, std::ios::binary) << actual;
    }
    std::ifstream file(kDumpFile, std::ios::binary);
    ASSERT_TRUE(file) << kDumpFile << " is missing";
    const std::string expected((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(firstDifference(expected, actual), "") << kDumpFile;
}

} // namespace
} // namespace canopy::test
