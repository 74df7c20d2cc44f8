#pragma once
// The label rows of received goods: one row per receipt line taken by a selection of receipt,
// line and article ranges (typed in the window or read from the user's label list), with the
// copies of each label, the article's EAN and alternative codes, the receipt's document
// responsibility and the price of a sales tariff. The symbols are drawn by the print layer.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class TSqlConnection;

// One selection: the six range texts and the copies ("Por Cantidad", "Por Cantidad Unitaria"
// or a number).
struct TSeleccionEtiquetas
{
    QString DesdeRegistro, HastaRegistro, DesdeLinea, HastaLinea, DesdeArticulo, HastaArticulo, Copias;

    // An entry of the label list ("|"-separated, seven fields); copies that are not an
    // integer take the window's setting.
    static TSeleccionEtiquetas DeEntrada(const QString& Entrada, const QString& CopiasVentana);
};

class TEtiquetasRecepcion
{
public:
    explicit TEtiquetasRecepcion(TSqlConnection& Empresa) : m_empresa(Empresa) {}

    static const QString kTipoDocumento;
    // The copies options besides a number.
    static const QString kPorCantidad;
    static const QString kPorCantidadUnitaria;

    // The article code as the rows' first key (else the word "Prefijo").
    bool ClasificadoPorArticulo = false;
    // The sales tariff whose price the rows carry; none when empty.
    QString NumeroTarifa;
    // Asked before each line; true stops the walk (rows gathered so far are kept).
    std::function<bool()> Cancelado;

    // The declaration of the print engine's label table.
    static QString Declaracion();
    // The rows of the selections, in their order; two selections covering one line give
    // two rows (each a request), told apart by the key's last column.
    QList<QVariantMap> Filas(const QList<TSeleccionEtiquetas>& Selecciones);

    // The copies of a line under a copies setting: 1 when the value does not fit a label count.
    static int Copias(const QString& Ajuste, double Cantidad, double Cantidad2);

private:
    void Seleccionar(const TSeleccionEtiquetas& s, QList<QVariantMap>& Filas);
    QVariantMap Responsabilidad(int Registro);

    TSqlConnection& m_empresa;
    QHash<int, QVariantMap> m_responsabilidad;
    int m_orden = 0;
};
