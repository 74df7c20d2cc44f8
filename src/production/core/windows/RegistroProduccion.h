#pragma once
// The production windows, entered into the class registry by class name. The production data
// module answers for the windows of other areas today; the shop floor and the order windows
// enter theirs here.
void RegistrarProduccion();
