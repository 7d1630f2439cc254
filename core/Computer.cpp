// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Computer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <vector>

namespace zel {

namespace {

// Far beyond any energy difference, so a decided match outweighs every position.
constexpr double WinValue = 100000.0;

// How much our chances on the next turn count against what is sure now; tuned on the match tool.
constexpr double NextTurnWeight = 0.7;

std::vector<int> PlainCells(const TTileGrid& grid) {
    std::vector<int> cells;
    cells.reserve(FieldCells);
    for (int i = 0; i < FieldCells; ++i)
        if (IsPlain(grid[i])) cells.push_back(i);
    return cells;
}

TCell CellOf(int index) {
    return {static_cast<std::uint8_t>(index / FieldRows),
            static_cast<std::uint8_t>(index % FieldRows)};
}

// Picks one of the cells whose value is within a hair of the best, at random.
template <typename TValues>
int PickBest(const std::vector<int>& cells, const TValues& values, IRandomSource& random) {
    double best = values[0];
    for (std::size_t i = 1; i < cells.size(); ++i)
        best = std::max(best, values[i]);
    std::vector<int> ties;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (values[i] >= best - 1e-9) ties.push_back(cells[i]);
    return ties[ties.size() == 1 ? 0 : random.Random(static_cast<int>(ties.size()))];
}

// The plain tile whose rip is worth most right now to `side`, the first of equals (-1 and 0 when
// none is left).
struct TBestRip {
    int Cell = -1;
    int Score = 0;
};
TBestRip BestImmediateRip(const TTileGrid& grid, TSide side) {
    TBestRip best;
    for (int j = 0; j < FieldCells; ++j) {
        if (!IsPlain(grid[j])) continue;
        const TCell t = CellOf(j);
        const int score = ImmediateRipScore(grid, t.Col, t.Row, side);
        if (best.Cell < 0 || score > best.Score) best = {j, score};
    }
    return best;
}

// A rip as the scan sees it on a grid that has not settled yet: the insects it tears and the
// plain tiles it costs.
struct TRipReach {
    std::array<std::uint8_t, 4> Insects{};
    std::uint8_t InsectCount = 0;
    std::uint8_t PlainCount = 1; // the clicked tile itself
};

// Every rip that reaches an insect; of those that reach none only the cheapest few, enough for
// a whole turn, since nothing else tells them apart.
std::vector<TRipReach> ScanRips(const TTileGrid& grid) {
    std::vector<TRipReach> reaches;
    reaches.reserve(FieldCells);
    std::array<int, 6> plainOnly{}; // by the tiles they cost, 1..5
    for (int i = 0; i < FieldCells; ++i) {
        if (!IsPlain(grid[i])) continue;
        TRipReach reach;
        const TCell c = CellOf(i);
        for (const TCell& t : RipTargets(grid, c.Col, c.Row)) {
            const int ti = CellIndex(t.Col, t.Row);
            if (IsInsect(grid[ti]))
                reach.Insects[reach.InsectCount++] = static_cast<std::uint8_t>(ti);
            else if (IsPlain(grid[ti]))
                ++reach.PlainCount;
        }
        if (reach.InsectCount > 0)
            reaches.push_back(reach);
        else
            ++plainOnly[reach.PlainCount];
    }
    int wanted = MaxRipsPerTurn;
    for (std::uint8_t cost = 1; cost < plainOnly.size() && wanted > 0; ++cost)
        for (; plainOnly[cost] > 0 && wanted > 0; --plainOnly[cost], --wanted) {
            TRipReach reach;
            reach.PlainCount = cost;
            reaches.push_back(reach);
        }
    return reaches;
}

// The toll of a run of rips on both sides' energies.
struct TToll {
    int Damage = 0; // lost by the opponent of the side that rips
    int Cost = 0;   // lost by the side that rips
};

// The side rips `count` times, each time the rip that gains most on the scanned grid; insects
// already torn (marked in `dead`) count no more. Returns the running toll after each rip.
std::array<TToll, MaxRipsPerTurn + 1> GreedyRun(const TTileGrid& grid,
                                                const std::vector<TRipReach>& reaches, TSide side,
                                                int count, std::bitset<FieldCells>& dead) {
    std::array<TToll, MaxRipsPerTurn + 1> run{};
    std::vector<bool> used(reaches.size(), false);
    const TTileKind own = InsectOf(side);
    for (int n = 1; n <= count; ++n) {
        run[n] = run[n - 1];
        int best = -1, bestScore = 0, bestDamage = 0, bestCost = 0;
        for (std::size_t i = 0; i < reaches.size(); ++i) {
            if (used[i]) continue;
            const TRipReach& r = reaches[i];
            int damage = 0, cost = r.PlainCount * TileCost;
            for (int k = 0; k < r.InsectCount; ++k) {
                if (dead[r.Insects[k]]) continue;
                (grid[r.Insects[k]] == own ? cost : damage) += InsectCost;
            }
            const int score = damage - cost;
            if (best < 0 || score > bestScore) {
                best = static_cast<int>(i);
                bestScore = score;
                bestDamage = damage;
                bestCost = cost;
            }
        }
        if (best < 0) break;
        used[best] = true;
        for (int k = 0; k < reaches[best].InsectCount; ++k)
            dead[reaches[best].Insects[k]] = true;
        run[n].Damage += bestDamage;
        run[n].Cost += bestCost;
    }
    return run;
}

// A position inside the search: the part of the match state the rules read.
struct TNode {
    TTileGrid Grid{};
    std::array<int, SideCount> Energy{};
    TSide ToMove = sdRoaches;
    int RipsLeft = 1;
    bool Over = false;
};

TNode NodeFrom(const TMatchState& s) {
    TNode n;
    n.Grid = s.Grid;
    n.Energy = s.Energy;
    n.ToMove = s.CurrentSide;
    n.RipsLeft = std::max(1, s.RipsLeft);
    return n;
}

// The match's own rules run on copies: a private match resolves every simulated rip.
class TSandbox {
  public:
    TNode Rip(const TNode& n, int index) {
        TMatchState& s = Match.MutableState();
        s.Grid = n.Grid;
        s.Energy = n.Energy;
        s.CurrentSide = n.ToMove;
        s.RipsLeft = n.RipsLeft;
        s.Phase = tpRipRunning;
        const TCell c = CellOf(index);
        Match.CompleteRip(c.Col, c.Row);
        TNode out;
        out.Grid = s.Grid;
        out.Energy = s.Energy;
        out.ToMove = s.CurrentSide;
        out.RipsLeft = s.RipsLeft;
        out.Over = s.Phase == tpMatchOver;
        return out;
    }

  private:
    class TNoRandom : public IRandomSource {
      public:
        int Random(int) override { return 0; }
    };
    TNoRandom NoRandom;
    TMatch Match{NoRandom};
};

// How the searching side `me` likes a position.
class TJudge {
  public:
    explicit TJudge(TSide me) : Me(me) {}

    // Energies as the end test sees them: a decided match is worth far more than any lead.
    double Energies(int mine, int theirs) const {
        const int m = ClampedEnergy(mine), t = ClampedEnergy(theirs);
        if (m == 0 || t == 0) {
            if (m > 0) return WinValue + m;
            if (t > 0) return -WinValue - t;
            return 0;
        }
        return m - t;
    }

    double Decided(const TNode& n) const {
        int e1 = n.Energy[sdRoaches], e2 = n.Energy[sdFlies];
        const TMatchOutcome o = DecideOutcome(e1, e2);
        if (o == moDraw) return 0;
        const bool iWin = (o == moPlayer1Wins) == (Me == sdRoaches);
        return iWin ? WinValue : -WinValue;
    }

    // The rest of the game guessed from a position: `mine` more rips of ours on this grid,
    // then the opponent's turn with a count from 1 to 5, each as likely.
    double Estimate(const TNode& n, int mine) const {
        if (n.Over) return Decided(n);
        const std::vector<TRipReach> reaches = ScanRips(n.Grid);
        std::bitset<FieldCells> dead;
        int me = n.Energy[Me], them = n.Energy[Opponent(Me)];
        if (mine > 0) {
            const auto run = GreedyRun(n.Grid, reaches, Me, mine, dead);
            me -= run[mine].Cost;
            them -= run[mine].Damage;
            if (ClampedEnergy(me) == 0 || ClampedEnergy(them) == 0) return Energies(me, them);
        }
        std::bitset<FieldCells> deadBeforeReply = dead;
        const auto reply = GreedyRun(n.Grid, reaches, Opponent(Me), MaxRipsPerTurn, dead);
        double sum = 0;
        for (int count = 1; count <= MaxRipsPerTurn; ++count)
            sum += Energies(me - reply[count].Damage, them - reply[count].Cost);
        // Our own next turn, guessed on the same grid; the reply will have spoilt some of it.
        const auto next = GreedyRun(n.Grid, reaches, Me, MaxRipsPerTurn, deadBeforeReply);
        double ours = 0;
        for (int count = 1; count <= MaxRipsPerTurn; ++count)
            ours += next[count].Damage - next[count].Cost;
        return (sum + NextTurnWeight * ours) / MaxRipsPerTurn;
    }

    // A position with our turn next: the energies, and our next turn guessed on this grid with
    // its count from 1 to 5, each as likely.
    double BeforeOurTurn(const TNode& n) const {
        if (n.Over) return Decided(n);
        const std::vector<TRipReach> reaches = ScanRips(n.Grid);
        std::bitset<FieldCells> dead;
        const auto next = GreedyRun(n.Grid, reaches, Me, MaxRipsPerTurn, dead);
        double ours = 0;
        for (int count = 1; count <= MaxRipsPerTurn; ++count)
            ours += next[count].Damage - next[count].Cost;
        return Energies(n.Energy[Me], n.Energy[Opponent(Me)]) +
               NextTurnWeight * ours / MaxRipsPerTurn;
    }

  private:
    TSide Me;
};

// Every rip of `cells` from `n` through the rules, each child guessed by its estimate with the
// rips its side has left this turn.
void Expand(TSandbox& box, const TJudge& judge, const TNode& n, const std::vector<int>& cells,
            std::vector<TNode>& children, std::vector<double>& guess) {
    children.clear();
    children.reserve(cells.size());
    guess.resize(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        children.push_back(box.Rip(n, cells[i]));
        const TNode& c = children.back();
        const int mine = c.Over || c.ToMove != n.ToMove ? 0 : c.RipsLeft;
        guess[i] = judge.Estimate(c, mine);
    }
}

// Children to look into further at each depth of our own turn; the rest are judged by estimate.
constexpr std::array<int, MaxRipsPerTurn> MasterWidth = {6, 3, 2, 1, 1};

class TSearch {
  public:
    TSearch(TSide me, bool deep) : Judge(me), Deep(deep) {}

    // The value of every rip the side to move can make now.
    std::vector<double> RootValues(const TNode& root, const std::vector<int>& cells) {
        return Values(root, cells, 0);
    }

  private:
    std::vector<double> Values(const TNode& n, const std::vector<int>& cells, int depth) {
        std::vector<TNode> children;
        std::vector<double> values;
        Expand(Box, Judge, n, cells, children, values);
        if (!Deep || depth >= static_cast<int>(MasterWidth.size())) return values;

        // Look further into the most promising rips that leave us more rips this turn.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (!children[i].Over && children[i].ToMove == n.ToMove) order.push_back(i);
        const std::size_t width = std::min<std::size_t>(MasterWidth[depth], order.size());
        std::partial_sort(order.begin(), order.begin() + width, order.end(),
                          [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
        for (std::size_t k = 0; k < width; ++k) {
            const std::size_t i = order[k];
            const std::vector<int> next = PlainCells(children[i].Grid);
            if (next.empty()) continue;
            const std::vector<double> deeper = Values(children[i], next, depth + 1);
            values[i] = *std::max_element(deeper.begin(), deeper.end());
        }
        // Rips not looked into keep their estimate.
        return values;
    }

    TSandbox Box;
    TJudge Judge;
    bool Deep;
};

// "Чемпион" plans the rest of its turn as a sequence of rips on the settled field and meets each
// plan's end with the opponent's reply, rip by rip on the settled field, for every count the
// opponent may draw. Children of a node of our turn looked into further, by the depth in the
// turn; where the node's rip is the turn's last, at least ChampionLastWidth of them (at the
// root all), since only those meet the real reply. The rest rank below every one looked into.
// Narrower (8, 3, 2, 1, 1 and the last rip like any other) lost measurably more to "Мастер".
constexpr std::array<int, MaxRipsPerTurn> ChampionWidth = {14, 4, 2, 1, 1};
constexpr int ChampionLastWidth = 4;
constexpr double NotLookedInto = 1e7; // beyond any value a looked-into rip can have
// The best rips found are weighed again against an opponent who answers as "Любитель" would,
// which defends where the greedy reply only takes; each costs fifteen of its choices, and 4
// scored about two points more against "Мастер" than none over 400 matches.
constexpr std::size_t ChampionRefined = 4;

class TPlanner {
  public:
    explicit TPlanner(TSide me) : Judge(me), Me(me) {}

    // The value of every rip now: the best ChampionRefined by their plans' ends met with the
    // wiser reply, all above the rest.
    std::vector<double> RootValues(const TNode& root, const std::vector<int>& cells) {
        std::vector<TNode> ends;
        const std::vector<double> planned = Values(root, cells, 0, ends);
        const std::size_t refine = std::min(ChampionRefined, cells.size());
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::partial_sort(order.begin(), order.begin() + refine, order.end(),
                          [&](std::size_t a, std::size_t b) { return planned[a] > planned[b]; });
        std::vector<double> values(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            values[i] = planned[i] - 4 * NotLookedInto;
        for (std::size_t k = 0; k < refine; ++k) {
            const std::size_t i = order[k];
            if (planned[i] < -NotLookedInto / 2) continue; // never followed: no plan's end
            values[i] = ends[i].Over ? Judge.Decided(ends[i]) : WiseReply(ends[i]);
        }
        return values;
    }

  private:
    // Each rip's value by the best plan through it; `ends` gets each plan's end, where the
    // turn passes or the match is over.
    std::vector<double> Values(const TNode& n, const std::vector<int>& cells, int depth,
                               std::vector<TNode>& ends) {
        std::vector<TNode> children;
        std::vector<double> guess;
        Expand(Box, Judge, n, cells, children, guess);
        std::vector<std::size_t> order(cells.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const bool last = n.RipsLeft <= 1;
        const int wanted = std::max(ChampionWidth[std::min(depth, MaxRipsPerTurn - 1)],
                                    last ? ChampionLastWidth : 0);
        const std::size_t width =
            last && depth == 0 ? order.size() : std::min<std::size_t>(wanted, order.size());
        std::partial_sort(order.begin(), order.begin() + width, order.end(),
                          [&](std::size_t a, std::size_t b) { return guess[a] > guess[b]; });
        std::vector<double> values(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            values[i] = guess[i] - NotLookedInto;
        ends.assign(cells.size(), TNode{});
        for (std::size_t k = 0; k < width; ++k) {
            const std::size_t i = order[k];
            const TNode& c = children[i];
            if (c.Over) {
                values[i] = Judge.Decided(c);
                ends[i] = c;
            } else if (c.ToMove != Me) {
                values[i] = Reply(c);
                ends[i] = c;
            } else {
                std::vector<TNode> deeperEnds;
                const std::vector<double> deeper =
                    Values(c, PlainCells(c.Grid), depth + 1, deeperEnds);
                const auto best = std::max_element(deeper.begin(), deeper.end()) - deeper.begin();
                values[i] = deeper[best];
                ends[i] = deeperEnds[best];
            }
        }
        return values;
    }

    // The opponent's turn from `n`, its count 1 to 5 each as likely: it takes the rip worth most
    // right now on the settled field, again and again; each count ends in our turn.
    double Reply(TNode n) {
        const TSide them = n.ToMove;
        double sum = 0;
        for (int count = 1; count <= MaxRipsPerTurn; ++count) {
            if (!n.Over) {
                const TBestRip best = BestImmediateRip(n.Grid, them);
                n.RipsLeft = MaxRipsPerTurn + 1; // the turn goes on as long as the count says
                if (best.Cell >= 0) n = Box.Rip(n, best.Cell);
            }
            sum += Judge.BeforeOurTurn(n);
        }
        return sum / MaxRipsPerTurn;
    }

    // The opponent's turn from `start`, its count 1 to 5 each as likely, each rip chosen as
    // "Любитель" would: the best estimate with the rips it has left, the first of equals.
    double WiseReply(const TNode& start) {
        const TSide them = start.ToMove;
        const TJudge theirJudge(them);
        double sum = 0;
        std::vector<TNode> children;
        std::vector<double> guess;
        for (int count = 1; count <= MaxRipsPerTurn; ++count) {
            TNode n = start;
            n.RipsLeft = count;
            while (!n.Over && n.ToMove == them) {
                const std::vector<int> cells = PlainCells(n.Grid);
                if (cells.empty()) break;
                Expand(Box, theirJudge, n, cells, children, guess);
                const auto best = std::max_element(guess.begin(), guess.end()) - guess.begin();
                n = children[best];
            }
            sum += Judge.BeforeOurTurn(n);
        }
        return sum / MaxRipsPerTurn;
    }

    TSandbox Box;
    TJudge Judge;
    TSide Me;
};

// The lookahead yardstick: each rip at what it gains now plus the best single rip that follows
// it on the settled field, its own next rip while it has rips left, else the opponent's best
// first reply taken off.
std::vector<double> LookaheadValues(const TNode& root, const std::vector<int>& cells) {
    TSandbox box;
    const TSide me = root.ToMove;
    std::vector<double> values(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TCell c = CellOf(cells[i]);
        const TNode child = box.Rip(root, cells[i]);
        double follow = 0;
        if (!child.Over) {
            const int best = BestImmediateRip(child.Grid, child.ToMove).Score;
            follow = child.ToMove == me ? best : -best;
        }
        values[i] = ImmediateRipScore(root.Grid, c.Col, c.Row, me) + follow;
    }
    return values;
}

// The yardsticks by the match tool's names; the strengths go by their numbers.
struct TYardstick {
    TPlayerKind Kind;
    std::string_view Name;
};
constexpr TYardstick Yardsticks[] = {
    {pkRandom, "random"}, {pkGreedy, "greedy"}, {pkLookahead, "lookahead"}};
constexpr std::string_view StrengthNumbers = "123456789";
static_assert(MaxStrength <= static_cast<int>(StrengthNumbers.size()));

} // namespace

std::optional<TPlayerKind> ParsePlayerKind(std::string_view text) {
    for (const TYardstick& y : Yardsticks)
        if (text == y.Name) return y.Kind;
    for (int i = 0; i < MaxStrength; ++i)
        if (text == StrengthNumbers.substr(i, 1)) return Strengths[i].Player;
    return std::nullopt;
}

std::string_view PlayerKindName(TPlayerKind kind) {
    for (const TYardstick& y : Yardsticks)
        if (kind == y.Kind) return y.Name;
    for (int i = 0; i < MaxStrength; ++i)
        if (kind == Strengths[i].Player) return StrengthNumbers.substr(i, 1);
    return "?";
}

int ImmediateRipScore(const TTileGrid& grid, int col, int row, TSide ripper) {
    int score = -TileCost;
    for (const TCell& t : RipTargets(grid, col, row)) {
        const TTileKind k = grid[CellIndex(t.Col, t.Row)];
        if (IsPlain(k))
            score -= TileCost;
        else if (IsInsect(k))
            score += OwnerOf(k) == ripper ? -InsectCost : InsectCost;
    }
    return score;
}

int DrawTicksBeforeStop(IRandomSource& random) {
    return 1 + random.Random(4);
}

TRipWeighing WeighRips(TPlayerKind kind, const TMatchState& state) {
    TRipWeighing w;
    w.Kind = kind;
    w.Cells = PlainCells(state.Grid);
    if (w.Cells.empty()) return w;
    const TSide me = state.CurrentSide;

    switch (kind) {
    case pkRandom:
    case pkNovice:
        break;
    case pkGreedy:
        w.Values.resize(w.Cells.size());
        for (std::size_t i = 0; i < w.Cells.size(); ++i) {
            const TCell c = CellOf(w.Cells[i]);
            w.Values[i] = ImmediateRipScore(state.Grid, c.Col, c.Row, me);
        }
        break;
    case pkLookahead:
        w.Values = LookaheadValues(NodeFrom(state), w.Cells);
        break;
    case pkChampion: {
        TPlanner planner(me);
        w.Values = planner.RootValues(NodeFrom(state), w.Cells);
        break;
    }
    case pkAmateur:
    case pkMaster: {
        TSearch search(me, kind == pkMaster);
        w.Values = search.RootValues(NodeFrom(state), w.Cells);
        break;
    }
    }
    return w;
}

std::optional<TCell> PickRip(const TRipWeighing& w, IRandomSource& random) {
    if (w.Cells.empty()) return std::nullopt;
    if (w.Values.size() != w.Cells.size())
        return CellOf(w.Cells[random.Random(static_cast<int>(w.Cells.size()))]);
    return CellOf(PickBest(w.Cells, w.Values, random));
}

std::optional<TCell> ChooseRip(TPlayerKind kind, const TMatchState& state, IRandomSource& random) {
    return PickRip(WeighRips(kind, state), random);
}

} // namespace zel
