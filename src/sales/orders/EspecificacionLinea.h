#pragma once
// A sales line's conditions kept as the customer's specification of its article (CLIEARTI):
// the row is inserted, or, when the customer already has one for the article and the user
// agrees, updated with the line's descriptions, price, three discounts and version. One rule
// for the lines of orders and delivery notes; every value bound.

#include <QString>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

// What the user is asked when the row exists: "La especificación ya existe ¿Desea actualizarla
// con los nuevos valores?". Grabada: a row was written (false when the user declined the
// update). False with Error "Ha sido imposible generar/actualizar la especificación." when the
// statement failed.
bool GrabarEspecificacionLinea(TSqlConnection& Conexion, int CodigoCliente, const QVariantMap& Linea,
                               const std::function<bool(const QString& Pregunta)>& Confirmar, bool& Grabada,
                               QString& Error);
