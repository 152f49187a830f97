// "Consent": the first scene of a normal start. The dialog asks once for agreement to the
// privacy policy and the terms; the scene then opens the splash screen.
#include "app/scenes/consent_scene.h"

#include "app/scenes/services_object.h"
#include "app/scenes/ui_kit.h"
#include "shell/kbr_consent_script.h"

namespace content {

void BuildConsent() {
  AddServicesObject();

  engine::GameObject& backdrop = ui::Canvas("Backdrop", -1);
  ui::Backdrop(backdrop, "Background", ui::kNight);
  ui::Label(backdrop, "Title", "RACER", {0, 250}, {800, 120}, 84, ui::kAccent, true);

  engine::GameObject& screen = ui::Canvas("ConsentScreen");
  auto& consent = screen.AddComponent<Kbr_ConsentScript>();
  consent.PrivacyPolicyLink = "https://racer.example.org/privacy";
  consent.TermConditionsLink = "https://racer.example.org/terms";
  consent.SplashScreen = "SplashScreen";

  // The dialog must stay the first child: the script takes it from there.
  engine::GameObject& dialog = ui::Node(screen, "ConsentDialog", {0, -40}, {760, 440});
  dialog.AddComponent<engine::Image>().color = ui::kPanel;
  ui::Label(dialog, "Heading", "Before you race", {0, 160}, {700, 60}, 40, ui::kInk, true);
  ui::Label(dialog, "Body",
            "We use adverts and anonymous usage statistics to keep the game free. "
            "Please read our privacy policy and terms, then tell us whether you agree.",
            {0, 70}, {680, 110}, 24);
  ui::Button(
      dialog, "openPrivacyPolicy", "Privacy Policy", {-170, -30}, {300, 54},
      [&consent] { consent.openPrivacyPolicy(); }, ui::kMuted);
  ui::Button(
      dialog, "openTermPolicy", "Terms & Conditions", {170, -30}, {300, 54},
      [&consent] { consent.openTermPolicy(); }, ui::kMuted);
  ui::Button(
      dialog, "No", "Not now", {-170, -140}, {300, 70}, [&consent] { consent.No(); }, ui::kMuted);
  ui::Button(dialog, "Yes", "I agree", {170, -140}, {300, 70}, [&consent] { consent.Yes(); });
  dialog.SetActive(false);
}

}  // namespace content
