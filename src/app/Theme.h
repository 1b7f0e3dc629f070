#pragma once

// The look of the interface: the two embedded faces "RobotoRegular" and "RobotoBold", and the
// style sheet of the controls.
namespace Theme {
void install();
}
