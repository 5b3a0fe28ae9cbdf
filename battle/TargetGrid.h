#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "model/GameModel.h"

namespace pinfolk {

class Character;

// One side's listed units in a flat uniform grid over x and z (a counting sort by cell), taken when a search
// first needs it and kept while no list and no listed unit's position changes. Queries walk rings of cells
// outward until the answer is proven and give the same unit a walk of the whole list would, ties broken by
// list order. Read-only between refreshes, so searches may run on several threads at once.
class TargetGrid {
  public:
    static constexpr uint32_t kNone = UINT32_MAX;
    // World units: a cell is at least this wide.
    static constexpr float kMinCell = 4.0f;

    // The grid of the units of that side (enemy units when true), brought up to date with its list.
    static TargetGrid& Of(bool enemySide);

    // Retakes the grid when the list or a listed unit's position changed since it was taken.
    void Refresh(const GameModel::UnitObjectList& list);
    // Refresh would change nothing: the grid is the one of `list` and no root has moved since. Read-only.
    bool Current(const GameModel::UnitObjectList& list) const;
    // Counts retakes: a search planned on one stamp holds while the stamp is the same.
    uint64_t stamp() const { return stamp_; }
    // False when a listed unit is a child object, whose position may move without notice: walk the list.
    bool usable() const { return usable_; }

    // The entry the nearest-target rule takes from `own`, by index; kNone when it takes nothing.
    // Within `reach` the first entry of the list that is nearer than every entry before it and alive is
    // taken; failing that, the last such entry, alive or not; with none within reach, the nearest entry.
    // `proven`, when given, is set to the distance within which every entry was weighed: one leaving the list
    // from further away would not change the answer.
    uint32_t Nearest(const engine::Vector3& own, float reach, float* proven = nullptr) const;
    // Entries that left the list since the grid was taken, counted; a plan keeps the count it saw.
    size_t removedCount() const { return removed_.size(); }
    // The grid is the one of `stamp` and no entry that left since `removedSeen` was within `radius` of `own`.
    bool UnchangedWithin(uint64_t stamp, size_t removedSeen, const engine::Vector3& own, float radius) const;
    // Whether an entry lies within `radius` of `own`.
    bool AnyWithin(const engine::Vector3& own, float radius) const;

    size_t size() const { return objects_.size(); }
    engine::GameObject* Object(uint32_t index) const { return objects_[index].Get(); }
    engine::Vector3 Position(uint32_t index) const { return position_[index]; }
    // The entry is still listed and its unit exists.
    bool Listed(uint32_t index) const { return present_[index] != kLeft && objects_[index].Get(); }
    // The entry is listed and is no unit that has died.
    bool Alive(uint32_t index) const;

  private:
    enum : uint8_t { kLeft, kInGrid, kListedOutside };

    void Take(const GameModel::UnitObjectList& list);
    // The grid was taken from this very list, and no list has changed since.
    bool SameList(const GameModel::UnitObjectList& list) const;
    // Every present entry is where it was taken.
    bool SamePositions() const;
    // When the list is the taken one less some units, marks those absent; false for any other change.
    bool DropRemoved(const GameModel::UnitObjectList& list);
    void Drop(uint32_t index);
    int CellX(float x) const;
    int CellZ(float z) const;
    // Calls cell(x, z) for every cell of ring `ring` (Chebyshev distance in cells) around (cx, cz) that lies
    // in the grid.
    template <class F> void VisitRing(int cx, int cz, int ring, F&& cell) const;
    // World units from `at` to the cell's slab on that axis; 0 inside it.
    float GapX(int x, float at) const;
    float GapZ(int z, float at) const;
    // Visits every present entry in the cells that the square of half-side `radius` around `own` touches,
    // until `visit` returns false.
    template <class F> void VisitBox(const engine::Vector3& own, float radius, F&& visit) const;
    // World units a cell bound is lowered by, for the rounding of cell indices.
    float Slack(const engine::Vector3& own) const;
    // The least distance over x and z from `own` to any cell of ring `ring` or beyond; infinite when the
    // ring has no cell in the grid.
    float RingBound(const engine::Vector3& own, int cx, int cz, int ring) const;

    bool taken_ = false;
    bool usable_ = false;
    uint64_t listsVersion_ = 0;
    uint64_t rootsVersion_ = 0;
    const void* data_ = nullptr;
    size_t listSize_ = 0;
    uint64_t stamp_ = 0;

    // By index in the list as taken: the unit, its position then, its Character, and whether it is still
    // listed with a finite position. Units that left the list since keep their index.
    std::vector<engine::Ref<engine::GameObject>> objects_;
    std::vector<engine::Vector3> position_;
    std::vector<engine::Ref<Character>> character_;
    std::vector<uint8_t> present_;

    float minX_ = 0.0f, minZ_ = 0.0f;
    float cell_ = kMinCell;
    float inverseCell_ = 1.0f / kMinCell;
    int nx_ = 0, nz_ = 0;
    // cellStart_[c] to cellStart_[c + 1]: the entries of cell c in sorted_, in list order.
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> sorted_;
    std::vector<uint32_t> cellOf_;
    std::vector<uint32_t> fill_;
    std::vector<uint32_t> removed_;
    // Scratch of Take: the index each entry had in the grid before, its controllers then, and the box and
    // count of the entries each thread read.
    std::vector<uint32_t> reuse_;
    std::vector<engine::Ref<Character>> previousCharacter_;
    struct Span {
        float minX = std::numeric_limits<float>::infinity(), minZ = std::numeric_limits<float>::infinity();
        float maxX = -std::numeric_limits<float>::infinity(), maxZ = -std::numeric_limits<float>::infinity();
        size_t placed = 0;
        bool child = false;
    };
    std::vector<Span> span_;
};

} // namespace pinfolk
