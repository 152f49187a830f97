// Tells which tokens a world point lies on: a breadth-first walk of the token graph from a
// start token, reporting every token whose coordinate range holds the point.
#pragma once

#include <memory>
#include <vector>

#include "core/math/orn_math.h"
#include "core/math/orn_vector3.h"
#include "platform/scene.h"
#include "track/token.h"
#include "track/track_branch.h"

namespace Orn::Level {

class TokensManager : public engine::Behaviour {
 public:
  struct TokenHit {
    Token* token = nullptr;
    Math::OrnVector3 position;  // the point on the token
    Math::OrnVector3 tangent;   // road direction there, not normalised
    float longitudinal = 0;
    float trasversal = 0;
  };

  // Set in the scene: tolerance at both ends and both edges.
  float longitudinalExt = Math::OrnMath::Epsilon;
  float trasversalExt = Math::OrnMath::Epsilon;

  static TokensManager* Instance() { return instance.get(); }
  const std::vector<engine::Ref<Token>>& Tokens() const { return tokens; }

  // Without a start token the walk starts from the branch's first token, else from a token
  // of category "tokens" under the point, else from the first one there is.
  std::vector<TokenHit> GetTokens(Math::OrnVector3 worldPos, Token* startToken,
                                  const TrackBranch* trackBranch, bool exitAtFirstHit,
                                  int branchMask) const;
  std::vector<TokenHit> GetTokens(Math::OrnVector3 worldPos, Token* startToken = nullptr) const {
    return GetTokens(worldPos, startToken, nullptr, false, -1);
  }
  bool GetToken(Math::OrnVector3 worldPos, Token* startToken, const TrackBranch* trackBranch,
                TokenHit& hitInfo) const;
  bool GetToken(Math::OrnVector3 worldPos, TokenHit& hitInfo) const {
    return GetToken(worldPos, nullptr, nullptr, hitInfo);
  }
  bool GetToken(Math::OrnVector3 worldPos, Token* startToken, TokenHit& hitInfo) const {
    return GetToken(worldPos, startToken, nullptr, hitInfo);
  }

  void Awake() override;
  void OnDestroy() override;

 private:
  Token* FindStartToken(Math::OrnVector3 worldPos, const TrackBranch* trackBranch) const;

  static inline engine::Ref<TokensManager> instance;
  std::vector<engine::Ref<Token>> tokens;
};

}  // namespace Orn::Level
