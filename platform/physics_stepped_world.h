// Bullet's dynamics world as the physics world steps it (physics sources only): the same
// results, spared work whose outcome nothing here can see. Its bodies have no Bullet damping
// (drag is applied before the step), no continuous collision and no gyroscopic term.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <vector>

namespace engine::physics_detail {

class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  // Damping of zero scales the velocities by pow(1, dt), which is exactly 1.
  void predictUnconstraintMotion(btScalar timeStep) override {
    if (turns_.size() < static_cast<size_t>(m_nonStaticRigidBodies.size()))
      turns_.resize(static_cast<size_t>(m_nonStaticRigidBodies.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0)
        body->applyDamping(timeStep);
      Predict(*body, timeStep, turns_[static_cast<size_t>(i)]);
    }
  }

  // Without a motion threshold no swept test runs: the pose Bullet predicts for it is unused.
  void createPredictiveContacts(btScalar timeStep) override {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getCcdSquareMotionThreshold() != 0)
        createPredictiveContactsInternal(&body, 1, timeStep);
      else
        body->setHitFraction(1);
    }
  }

  // With no manifold and no joint the solver has no rows: for each moving body it only adds
  // its zero corrections and the step's external impulse to the velocities, in this order
  // (which also turns a velocity of -0 into +0). Islands change nothing either while every
  // moving body is kept awake.
  void solveConstraints(btContactSolverInfo& info) override {
    withoutRows_ = getDispatcher()->getNumManifolds() == 0 && m_predictiveManifolds.size() == 0 &&
                   m_constraints.size() == 0 && AllAwakeWithoutGyroscopicTerm();
    if (!withoutRows_) {
      btDiscreteDynamicsWorld::solveConstraints(info);
      return;
    }
    const btVector3 none(0, 0, 0);
    sameVelocity_.assign(static_cast<size_t>(m_nonStaticRigidBodies.size()), 0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      btVector3 force = body->getTotalForce() * body->getInvMass() * info.m_timeStep;
      btVector3 torque =
          body->getTotalTorque() * body->getInvInertiaTensorWorld() * info.m_timeStep;
      btVector3 v = body->getLinearVelocity() + none + force;
      btVector3 w = body->getAngularVelocity() + none + torque;
      sameVelocity_[static_cast<size_t>(i)] =
          SameBits(v, body->getLinearVelocity()) && SameBits(w, body->getAngularVelocity());
      body->setLinearVelocity(v);
      body->setAngularVelocity(w);
    }
  }

  // After a step without rows, a body whose velocities kept every bit lands exactly on the
  // pose predicted from them before collision detection. One whose angular velocity and basis
  // kept theirs (forces changed only its speed) turns as predicted and moves by its new
  // velocity.
  void integrateTransforms(btScalar timeStep) override {
    if (m_applySpeculativeContactRestitution) {
      btDiscreteDynamicsWorld::integrateTransforms(timeStep);
      return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      bool plain = body->getCcdSquareMotionThreshold() == 0 && body->isActive() &&
                   !body->isStaticOrKinematicObject();
      if (plain && withoutRows_ && sameVelocity_[static_cast<size_t>(i)]) {
        body->setHitFraction(1);
        btTransform pose = body->getInterpolationWorldTransform();
        body->proceedToTransform(pose);
        continue;
      }
      const Turn& turn = turns_[static_cast<size_t>(i)];
      const btTransform& now = body->getWorldTransform();
      if (plain && turn.known && turn.step == timeStep &&
          SameBits(body->getAngularVelocity(), turn.angular) &&
          std::memcmp(&now.getBasis(), &turn.from, sizeof turn.from) == 0) {
        body->setHitFraction(1);
        btTransform pose(turn.to, now.getOrigin() + body->getLinearVelocity() * timeStep);
        body->proceedToTransform(pose);
        continue;
      }
      integrateTransformsInternal(&body, 1, timeStep);
    }
  }

 private:
  // The rotation Bullet predicts depends only on the body's basis, its angular velocity and
  // the step, and costs a matrix to quaternion and back: a body turning at exactly the same
  // rate from the same basis (most often not turning at all) gets the one it got last time.
  // Kept by slot, whichever body was there: the inputs are compared bit for bit.
  struct Turn {
    bool known = false;
    btScalar step = 0;
    btVector3 angular;
    btMatrix3x3 from, to;
  };
  static void Predict(btRigidBody& body, btScalar timeStep, Turn& turn) {
    const btTransform& now = body.getWorldTransform();
    btTransform& predicted = body.getInterpolationWorldTransform();
    const btVector3& w = body.getAngularVelocity();
    if (turn.known && turn.step == timeStep && SameBits(w, turn.angular) &&
        std::memcmp(&now.getBasis(), &turn.from, sizeof turn.from) == 0) {
      predicted.setOrigin(now.getOrigin() + body.getLinearVelocity() * timeStep);
      predicted.setBasis(turn.to);
      return;
    }
    turn.from = now.getBasis();
    body.predictIntegratedTransform(timeStep, predicted);
    turn.to = predicted.getBasis();
    turn.angular = w;
    turn.step = timeStep;
    turn.known = true;
  }
  static bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
  }
  bool AllAwakeWithoutGyroscopicTerm() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      const btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      if (body->getActivationState() != DISABLE_DEACTIVATION || body->getFlags() != 0) return false;
    }
    return true;
  }

  bool withoutRows_ = false;                 // this step's solve had nothing to solve
  std::vector<unsigned char> sameVelocity_;  // by moving body: the solve left its bits alone
  std::vector<Turn> turns_;                  // by moving body slot
};

}  // namespace engine::physics_detail
