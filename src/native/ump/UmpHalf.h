#pragma once

// Registers the desktop stand-in of the consent service: consent is complete at once (the desktop
// has no consent form to show), and there is never a privacy options form.
void registerUmpHalf();
