/*
 * Walks a widget's bindings in order and checks each one just before its call, so a binding whose
 * target was destroyed by an earlier one is reported rather than run. A failed check and a
 * RegistryError from the call both end as one error line, and the walk goes on; exceptions of
 * other types are not caught here.
 */
#include "platform/ui/CallBindings.hpp"

#include "platform/registry/TypeInfo.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"

#include <string>
#include <vector>

namespace canopy {

namespace {

std::string describeBinding(const CallBinding& b) {
    const Component* target = b.target.get();
    return (target ? target->type().name + "." : std::string()) + b.operation;
}

/// Why a binding cannot run now, or empty when it can.
std::string problemOf(const CallBinding& b) {
    Component* target = b.target.get();
    if (!target || target->isDestroyRequested()) {
        return "its target is gone";
    }
    const OperationInfo* op = target->type().operation(b.operation);
    if (!op) {
        return target->type().name + " has no such operation";
    }
    // A binding holds at most one argument, so an operation with two parameters is refused either
    // way: 2 matches neither 1 nor 0.
    if (op->params.size() != (b.argument ? 1u : 0u)) {
        return "it takes " + std::to_string(op->params.size()) + " argument(s)";
    }
    return {};
}

} // namespace

void runCallBindings(Runtime& runtime, std::span<const CallBinding> bindings,
                     std::string_view source) {
    // A bound operation may rewrite the very list we walk, so walk a copy.
    const std::vector<CallBinding> calls(bindings.begin(), bindings.end());
    for (const CallBinding& b : calls) {
        const std::string problem = problemOf(b);
        if (!problem.empty()) {
            runtime.log().error("Call " + describeBinding(b) + " bound to " + std::string(source) +
                                " did not run: " + problem);
            continue;
        }
        // The check above compares the number of arguments but not their types, so the call itself
        // can still throw.
        try {
            if (b.argument) {
                RuntimeInternals(runtime).callOperation(
                    *b.target, b.operation, std::span<const Value>(b.argument.get(), 1));
            } else {
                RuntimeInternals(runtime).callOperation(*b.target, b.operation);
            }
        } catch (const RegistryError& e) {
            runtime.log().error("Call " + describeBinding(b) + " bound to " + std::string(source) +
                                " did not run: " + e.what());
        }
    }
}

} // namespace canopy
