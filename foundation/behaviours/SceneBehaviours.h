#pragma once
// The kinds of behaviour content files attach by name ("behaviours": [{"kind": ..., fields}] on
// a canvas element or a layout object; engine/core/Behaviours.h), each with its fields:
//   ObjectActivator           objectsToActivate (name paths), minDelay, maxDelay (s)
//   OffAfterTime              offTime (s, required)
//   TurnOnOffOnActivation     object_ (a name path), useOnDisable, onDisableState, useOnEnable,
//                             onEnableState, useDelay, delayTime (ms of real time)
//   ScrollVisibilityController  on a scroll view: its content's children are the images
//   UVScroller_C              scrollSpeed, MainoffsetX, MainoffsetY, UseCustomTex, CustomTexName
//   ExplosionEffect           explosionForce, explosionRadius, upwardsModifier; the rigid bodies
//                             of the object and its children
//   ExplodeMe, QuickStart, EnableDebugger   no fields
//   NameDisplay               nameString; the object's 3D text (one is added when it has none)
// A name path is looked up below the object, then below each of its ancestors.
namespace garmora {

// Registers the kinds once; later calls do nothing.
void RegisterSceneBehaviours();

}  // namespace garmora
