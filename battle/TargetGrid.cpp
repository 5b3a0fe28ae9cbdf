#include "battle/TargetGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "battle/Character.h"
#include "engine/core/Workers.h"

namespace pinfolk {

namespace {

// Cells on one axis at most, whatever the spread of the units.
constexpr float kMaxCellsPerAxis = 1024.0f;
// Smallest ranges worth handing a worker when the grid reads its units.
constexpr size_t kReadGrain = 256;

bool Finite(const engine::Vector3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool SameBits(const engine::Vector3& a, const engine::Vector3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

} // namespace

TargetGrid& TargetGrid::Of(bool enemySide) {
    static TargetGrid sides[2];
    return sides[enemySide ? 1 : 0];
}

void TargetGrid::Refresh(const GameModel::UnitObjectList& list) {
    if (!taken_ || !usable_) {
        Take(list);
        return;
    }
    if (!SameList(list) && !DropRemoved(list)) {
        Take(list);
        return;
    }
    if (rootsVersion_ == engine::Transform::rootPositionsVersion()) return;
    // Something moved, maybe none of these: the grid stands while every position is the same.
    if (!SamePositions()) {
        Take(list);
        return;
    }
    rootsVersion_ = engine::Transform::rootPositionsVersion();
}

bool TargetGrid::SameList(const GameModel::UnitObjectList& list) const {
    return data_ == list.data() && listSize_ == list.size() && listsVersion_ == GameModel::UnitListsVersion;
}

bool TargetGrid::Current(const GameModel::UnitObjectList& list) const {
    return taken_ && usable_ && SameList(list) && rootsVersion_ == engine::Transform::rootPositionsVersion();
}

bool TargetGrid::SamePositions() const {
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (present_[i] == kLeft) continue;
        const engine::GameObject* unit = objects_[i].Get();
        if (!unit) continue;
        const engine::Transform& t = unit->transform();
        if (t.parent() || !SameBits(t.position(), position_[i])) return false;
    }
    return true;
}

bool TargetGrid::DropRemoved(const GameModel::UnitObjectList& list) {
    // Units only left the list (deaths): their entries go absent, the others keep their places and order.
    if (list.size() > objects_.size()) return false;
    size_t old = 0;
    for (size_t i = 0; i < list.size(); ++i, ++old) {
        while (old < objects_.size() && objects_[old].Id() != list[i].Id())
            Drop(static_cast<uint32_t>(old++));
        if (old == objects_.size()) return false;
    }
    for (; old < objects_.size(); ++old)
        Drop(static_cast<uint32_t>(old));
    data_ = list.data();
    listSize_ = list.size();
    listsVersion_ = GameModel::UnitListsVersion;
    return true;
}

void TargetGrid::Drop(uint32_t index) {
    if (present_[index] == kInGrid) removed_.push_back(index);
    present_[index] = kLeft;
}

bool TargetGrid::UnchangedWithin(uint64_t stamp, size_t removedSeen, const engine::Vector3& own,
                                 float radius) const {
    if (stamp != stamp_ || removedSeen > removed_.size()) return false;
    for (size_t k = removedSeen; k < removed_.size(); ++k)
        if (!(engine::math::Distance(position_[removed_[k]], own) > radius)) return false;
    return true;
}

void TargetGrid::Take(const GameModel::UnitObjectList& list) {
    taken_ = true;
    usable_ = true;
    listsVersion_ = GameModel::UnitListsVersion;
    rootsVersion_ = engine::Transform::rootPositionsVersion();
    data_ = list.data();
    listSize_ = list.size();
    ++stamp_;

    const size_t n = list.size();
    // A unit taken before keeps the controller found then, while that controller stays: the lists change
    // by deaths and joins, so the units still listed are found in one walk forward.
    reuse_.assign(n, kNone);
    for (size_t i = 0, old = 0; i < n; ++i) {
        size_t probe = old;
        while (probe < objects_.size() && objects_[probe].Id() != list[i].Id())
            ++probe;
        if (probe == objects_.size()) break;
        reuse_[i] = static_cast<uint32_t>(probe);
        old = probe + 1;
    }
    previousCharacter_.swap(character_);
    objects_.assign(list.begin(), list.end());
    position_.resize(n);
    character_.resize(n);
    present_.assign(n, kLeft);
    removed_.clear();
    removed_.reserve(n);

    engine::Workers& workers = engine::Workers::Get();
    span_.assign(static_cast<size_t>(workers.threads()), Span{});
    // Each entry writes only its own slots; the box and the count are gathered per thread and joined after.
    auto read = [&](size_t begin, size_t end, Span& span, bool children) {
        for (size_t i = begin; i < end; ++i) {
            engine::GameObject* unit = list[i].Get();
            character_[i] = nullptr;
            if (!unit) continue;
            const engine::Transform& t = unit->transform();
            // A child's position follows its parent without notice: retaken at every search. Reading it may
            // catch it up with its parent, so a list with children is read again on the calling thread.
            if (t.parent()) {
                span.child = true;
                if (!children) continue;
            }
            const engine::Vector3 p = t.position();
            position_[i] = p;
            const engine::Ref<Character> known = reuse_[i] == kNone ? nullptr : previousCharacter_[reuse_[i]];
            const Character* c = known.Get();
            character_[i] = c && !c->IsBeingDestroyed() ? known : unit->GetComponent<Character>();
            // A distance to a point not finite is never below another, so such a unit is never chosen.
            if (!Finite(p)) {
                present_[i] = kListedOutside;
                continue;
            }
            present_[i] = kInGrid;
            ++span.placed;
            span.minX = std::min(span.minX, p.x);
            span.minZ = std::min(span.minZ, p.z);
            span.maxX = std::max(span.maxX, p.x);
            span.maxZ = std::max(span.maxZ, p.z);
        }
    };
    workers.ParallelFor(n, kReadGrain, [&](size_t begin, size_t end, int worker) {
        read(begin, end, span_[static_cast<size_t>(worker)], false);
    });
    for (const Span& span : span_)
        if (span.child) usable_ = false;
    if (!usable_) {
        span_.assign(1, Span{});
        read(0, n, span_[0], true);
    }
    float maxX = -std::numeric_limits<float>::infinity();
    float maxZ = maxX;
    minX_ = std::numeric_limits<float>::infinity();
    minZ_ = minX_;
    size_t placed = 0;
    for (const Span& span : span_) {
        placed += span.placed;
        minX_ = std::min(minX_, span.minX);
        minZ_ = std::min(minZ_, span.minZ);
        maxX = std::max(maxX, span.maxX);
        maxZ = std::max(maxZ, span.maxZ);
    }
    // Zeros of either sign compare equal, so which one a side kept depended on the split: make it +0.
    minX_ += 0.0f;
    minZ_ += 0.0f;
    maxX += 0.0f;
    maxZ += 0.0f;
    if (placed == 0) {
        minX_ = minZ_ = maxX = maxZ = 0.0f;
    }
    const float spanX = maxX - minX_;
    const float spanZ = maxZ - minZ_;
    // About one unit a cell over the units' box, never finer than kMinCell nor more than the axis limit.
    cell_ = std::max({kMinCell, spanX / kMaxCellsPerAxis, spanZ / kMaxCellsPerAxis,
                      std::sqrt(spanX * spanZ / static_cast<float>(std::max<size_t>(placed, 1)))});
    if (!std::isfinite(cell_)) cell_ = std::numeric_limits<float>::max();
    inverseCell_ = 1.0f / cell_;
    nx_ = std::clamp(static_cast<int>(spanX * inverseCell_) + 1, 1, static_cast<int>(kMaxCellsPerAxis) + 1);
    nz_ = std::clamp(static_cast<int>(spanZ * inverseCell_) + 1, 1, static_cast<int>(kMaxCellsPerAxis) + 1);

    const size_t cells = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (present_[i] != kInGrid) continue;
        const uint32_t c = static_cast<uint32_t>(CellZ(position_[i].z) * nx_ + CellX(position_[i].x));
        cellOf_[i] = c;
        ++cellStart_[c + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    sorted_.resize(placed);
    // Filled in list order, so each cell holds its entries in list order.
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < n; ++i)
        if (present_[i] == kInGrid) sorted_[fill_[cellOf_[i]]++] = static_cast<uint32_t>(i);
}

int TargetGrid::CellX(float x) const {
    const float f = std::floor((x - minX_) * inverseCell_);
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nx_ - 1) ? nx_ - 1 : static_cast<int>(f);
}

int TargetGrid::CellZ(float z) const {
    const float f = std::floor((z - minZ_) * inverseCell_);
    if (!(f >= 0.0f)) return 0;
    return f >= static_cast<float>(nz_ - 1) ? nz_ - 1 : static_cast<int>(f);
}

bool TargetGrid::Alive(uint32_t index) const {
    if (!Listed(index)) return false;
    // A unit whose controller has gone counts as a target, as one that never had a controller.
    const Character* unit = character_[index].Get();
    return !unit || !unit->IsDead();
}

template <class F> void TargetGrid::VisitBox(const engine::Vector3& own, float radius, F&& visit) const {
    if (sorted_.empty()) return;
    const float slack = Slack(own);
    const int x0 = CellX(own.x - radius - slack), x1 = CellX(own.x + radius + slack);
    const int z0 = CellZ(own.z - radius - slack), z1 = CellZ(own.z + radius + slack);
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            const size_t c = static_cast<size_t>(cz * nx_ + cx);
            for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                if (present_[sorted_[k]] == kInGrid && !visit(sorted_[k])) return;
        }
}

float TargetGrid::Slack(const engine::Vector3& own) const {
    const float scale = std::max({std::fabs(own.x), std::fabs(own.z), std::fabs(minX_), std::fabs(minZ_)});
    return 1e-3f * std::min(cell_, 1e30f) + 1e-5f * scale;
}

bool TargetGrid::AnyWithin(const engine::Vector3& own, float radius) const {
    if (!(radius >= 0.0f) || !Finite(own)) return false;
    // Nothing to find when the square round the point misses the grid.
    const float slack = Slack(own);
    const float reachX = radius + slack, reachZ = radius + slack;
    if (own.x + reachX < minX_ || own.x - reachX > minX_ + static_cast<float>(nx_) * cell_ ||
        own.z + reachZ < minZ_ || own.z - reachZ > minZ_ + static_cast<float>(nz_) * cell_)
        return false;
    bool found = false;
    VisitBox(own, radius, [&](uint32_t i) {
        if (objects_[i].Get() && engine::math::Distance(position_[i], own) <= radius) found = true;
        return !found;
    });
    return found;
}

uint32_t TargetGrid::Nearest(const engine::Vector3& own, float reach, float* proven) const {
    if (proven) *proven = -std::numeric_limits<float>::infinity();
    if (sorted_.empty() || !Finite(own)) {
        // No distance from a point not finite is below another: the walk would take nothing.
        return kNone;
    }
    // Within reach: the walk keeps the first entry that beats every one before it and is alive. An entry
    // beyond reach never beats one within it, so only the entries within reach matter, in list order.
    thread_local std::vector<std::pair<uint32_t, float>> within;
    within.clear();
    VisitBox(own, reach, [&](uint32_t i) {
        if (!objects_[i].Get()) return true;
        const float d = engine::math::Distance(position_[i], own);
        if (d <= reach) within.emplace_back(i, d);
        return true;
    });
    if (!within.empty()) {
        if (proven) *proven = reach;
        std::sort(within.begin(), within.end());
        float nearest = std::numeric_limits<float>::infinity();
        uint32_t last = kNone;
        for (const auto& [i, d] : within) {
            if (!(d < nearest)) continue;
            nearest = d;
            last = i;
            if (Alive(i)) return i;
        }
        return last;
    }

    // Beyond reach: the nearest, the first in list order among equals; rings of cells outward until no cell
    // left can hold a nearer one.
    const int cx = CellX(own.x), cz = CellZ(own.z);
    const float slack = Slack(own);
    float best = std::numeric_limits<float>::infinity();
    uint32_t chosen = kNone;
    auto cell = [&](int x, int z) {
        if (std::hypot(GapX(x, own.x), GapZ(z, own.z)) - slack > best) return;
        const size_t c = static_cast<size_t>(z * nx_ + x);
        for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
            const uint32_t i = sorted_[k];
            if (present_[i] != kInGrid || !objects_[i].Get()) continue;
            const float d = engine::math::Distance(position_[i], own);
            if (d < best || (d == best && i < chosen)) {
                best = d;
                chosen = i;
            }
        }
    };
    for (int ring = 0;; ++ring) {
        const float bound = RingBound(own, cx, cz, ring);
        // No cell left, or none that could beat the nearest so far.
        if (bound == std::numeric_limits<float>::infinity() || bound - slack > best) break;
        VisitRing(cx, cz, ring, cell);
    }
    if (proven && chosen != kNone) *proven = best;
    return chosen;
}

float TargetGrid::GapX(int x, float at) const {
    const float low = minX_ + static_cast<float>(x) * cell_;
    return std::max({0.0f, low - at, at - (low + cell_)});
}

float TargetGrid::GapZ(int z, float at) const {
    const float low = minZ_ + static_cast<float>(z) * cell_;
    return std::max({0.0f, low - at, at - (low + cell_)});
}

template <class F> void TargetGrid::VisitRing(int cx, int cz, int ring, F&& cell) const {
    if (ring == 0) {
        cell(cx, cz);
        return;
    }
    const int x0 = cx - ring, x1 = cx + ring, z0 = cz - ring, z1 = cz + ring;
    const int xa = std::max(x0, 0), xb = std::min(x1, nx_ - 1);
    if (z0 >= 0)
        for (int x = xa; x <= xb; ++x)
            cell(x, z0);
    if (z1 < nz_)
        for (int x = xa; x <= xb; ++x)
            cell(x, z1);
    const int za = std::max(z0 + 1, 0), zb = std::min(z1 - 1, nz_ - 1);
    if (x0 >= 0)
        for (int z = za; z <= zb; ++z)
            cell(x0, z);
    if (x1 < nx_)
        for (int z = za; z <= zb; ++z)
            cell(x1, z);
}

float TargetGrid::RingBound(const engine::Vector3& own, int cx, int cz, int ring) const {
    // The nearest cell of the ring lies on one of its four sides, level with the centre cell; cells further
    // out are further still. Infinite when the ring has no cell in the grid.
    float bound = std::numeric_limits<float>::infinity();
    if (ring == 0) return std::hypot(GapX(cx, own.x), GapZ(cz, own.z));
    if (cx + ring < nx_) bound = std::min(bound, std::hypot(GapX(cx + ring, own.x), GapZ(cz, own.z)));
    if (cx - ring >= 0) bound = std::min(bound, std::hypot(GapX(cx - ring, own.x), GapZ(cz, own.z)));
    if (cz + ring < nz_) bound = std::min(bound, std::hypot(GapX(cx, own.x), GapZ(cz + ring, own.z)));
    if (cz - ring >= 0) bound = std::min(bound, std::hypot(GapX(cx, own.x), GapZ(cz - ring, own.z)));
    return bound;
}

} // namespace pinfolk
