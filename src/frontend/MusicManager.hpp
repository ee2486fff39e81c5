#pragma once
// Keeps one background-music object alive across the menu scenes: a later copy removes
// itself, and the music ends in the first scene past the menus (build index above 3).

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class MusicManager : public Component {
public:
    static void describe(TypeBuilder<MusicManager>& t);
    static constexpr int kLastMenuBuildIndex = 3;

    /// The music object that currently survives scene changes.
    static inline Ref<MusicManager> instance;

protected:
    void onStart() override;
    void onUpdate() override;
};

} // namespace canopy
