#pragma once
// The production masters' windows, entered into the class registry by class name: the routing
// master today; the operation codes, process centres and the shop floor enter theirs here.
void RegistrarMaestrosProduccion();
