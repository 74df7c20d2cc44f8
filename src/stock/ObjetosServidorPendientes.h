#pragma once
// The functions every company database offers on what is pending on order lines
// (fnTelvan_CantidadEnviadaPedido, _CantidadPteEnviarPedido, _CantidadRecibidaPedido,
// _CantidadPteRecibirPedido, _ImportePteEnviarPedido, _ImportePteRecibirPedido) and the
// explosion of an article's structure (fnTelvan_ExplosionComponentes), each from the rule the
// stock module itself applies (ReglasPendientes).

// Adds them once per program (the stock functions' registration does it).
void RegistrarObjetosServidorPendientes();
