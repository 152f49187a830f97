/*
 * Finds the road pieces under a world point by walking the links between tokens. GetTokens takes
 * the caller's start token or asks FindStartToken, which uses the branch or the level root's
 * index, then tests each token it reaches; GetToken is the same walk stopped at the first hit.
 * Since only linked tokens are reached, a start token on a separate stretch of track gives no hits
 * elsewhere.
 */
#include "track/tokens_manager.h"

#include <algorithm>
#include <deque>

#include "core/asserts.h"
#include "platform/engine.h"
#include "track/level_object.h"
#include "track/level_root.h"

namespace Orn::Level {

using Math::OrnBounds;
using Math::OrnVector3;

void TokensManager::Awake() {
  Core::Asserts::Assert(!instance, "a second TokensManager in the scene");
  instance = this;
  for (Token* t : engine::FindObjectsOfType<Token>()) tokens.emplace_back(t);
}

void TokensManager::OnDestroy() {
  Core::Asserts::Assert(instance == this,
                        "destroying a TokensManager that is not the registered one");
  instance.reset();
}

Token* TokensManager::FindStartToken(OrnVector3 p, const TrackBranch* trackBranch) const {
  // A given branch decides alone: if it has no tokens the result is null, with no fall-back to the
  // index.
  if (trackBranch) return trackBranch->FirstToken();
  LevelRoot* root = LevelRoot::Instance();
  if (!root) return nullptr;
  auto first = [](const std::vector<LevelObject*>& found) -> Token* {
    for (LevelObject* obj : found)
      if (auto* t = obj->GetComponent<Token>()) return t;
    return nullptr;
  };
  if (Token* t = first(root->Query(OrnBounds(p, p), std::string("tokens")))) return t;
  return first(root->Query(std::string("tokens")));
}

std::vector<TokensManager::TokenHit> TokensManager::GetTokens(OrnVector3 p, Token* startToken,
                                                              const TrackBranch* trackBranch,
                                                              bool exitAtFirstHit,
                                                              int branchMask) const {
  std::vector<TokenHit> hits;
  Token* start = startToken ? startToken : FindStartToken(p, trackBranch);
  if (!start) return hits;

  std::deque<Token*> queue{start};
  std::vector<int> visited{start->UniqueId()};  // sorted
  // Tokens are marked when queued, not when taken out, so the walk ends on a closed circuit and no
  // token is tested twice.
  auto visit = [&](Token* t) {
    auto it = std::lower_bound(visited.begin(), visited.end(), t->UniqueId());
    if (it != visited.end() && *it == t->UniqueId()) return;
    visited.insert(it, t->UniqueId());
    queue.push_back(t);
  };
  while (!queue.empty()) {
    Token* k = queue.front();
    queue.pop_front();
    float l, t;
    k->WorldToToken(p, l, t);
    const TrackBranch* branch = k->GetTrackBranch().get();
    // The tolerances are fractions of the token's length and half-width, not metres: 0.1 on a 50 m
    // piece allows 5 m. Tokens without a branch pass whatever the mask is.
    bool hit = l >= -longitudinalExt && l <= 1 + longitudinalExt && t >= -1 - trasversalExt &&
               t <= 1 + trasversalExt && (!trackBranch || trackBranch == branch) &&
               (!branch || (branch->mask & branchMask) != 0);
    if (hit) {
      TokenHit h;
      h.token = k;
      h.longitudinal = l;
      h.trasversal = t;
      // Mapping the coordinates back drops the point's height above the road.
      k->TokenToWorld(l, t, h.position, h.tangent);
      hits.push_back(h);
      if (exitAtFirstHit) return hits;
    }
    // Neighbours are queued after a miss too, so the walk can start far from the point.
    for (auto& next : k->nextLinks)
      if (Token* n = next.get()) visit(n);
    for (auto& prev : k->prevLinks)
      if (Token* n = prev.get()) visit(n);
  }
  return hits;
}

bool TokensManager::GetToken(OrnVector3 p, Token* startToken, const TrackBranch* trackBranch,
                             TokenHit& hitInfo) const {
  auto hits = GetTokens(p, startToken, trackBranch, true, -1);
  if (hits.empty()) {
    hitInfo = TokenHit();
    return false;
  }
  hitInfo = hits.front();
  return true;
}

}  // namespace Orn::Level
