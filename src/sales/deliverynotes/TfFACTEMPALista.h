#pragma once
// The packing list of one delivery note without its window: the values proposed while a row
// is entered (by the column being left), the row numbering with the insertion of a row in the
// middle, the automatic generation of an empty list and the deletion of a range of
// delivery-note lines. Rows travel as maps of LPACKING column to value; every outside value
// reaches SQL as a bound parameter.

#include <QString>
#include <QVariantMap>

class TMDAlmacen;
class TMDFacturacion;
class TSqlConnection;
class TXOQDatabase;

class TListaEmpaque
{
public:
    TListaEmpaque(TXOQDatabase* Database, TMDFacturacion& Facturacion, TMDAlmacen& Almacen);

    // The rule of the column being left ("LineaAlbaran", "Cantidad", "Contenedor", "Envase",
    // "NumeroEnvaseContenedor", "NumeroEnvase"); other columns propose nothing. A look-up that
    // finds nothing changes nothing.
    void AplicarRegla(const QString& Columna, QVariantMap& Fila);

    // The Linea of a new row at the end: the highest of the note plus 1.
    int SiguienteLinea(int NumeroAlbaran);
    // Opens a gap before row Linea (that row and those after it move up by one, highest
    // first), all or nothing; the new row then takes Linea.
    bool AbrirHueco(int NumeroAlbaran, int Linea, QString& Error);
    // Inserts (Nueva) or updates a row.
    bool Grabar(const QVariantMap& Fila, bool Nueva, QString& Error);
    bool EliminarFila(int NumeroAlbaran, int Linea, QString& Error);

    // Generates the list of a note whose list is empty (nothing when it has rows); false with
    // "¡ No existen lineas de albarán !" for a note without lines.
    bool GenerarAutomatica(int NumeroAlbaran, QString& Error);
    // Deletes the rows whose delivery-note line lies between the typed bounds (integers; a
    // lower bound of 0 also takes rows without line), then recalculates the weights.
    bool EliminarRango(int NumeroAlbaran, const QString& Desde, const QString& Hasta, QString& Error);
    bool EstaVacia(int NumeroAlbaran);
    // "article - description" of the row's delivery-note line (empty when it does not exist).
    QString Contenido(int NumeroAlbaran, int LineaAlbaran);

private:
    QVariantMap Leer(const QString& Sql, const QVariantList& Valores);
    void CopiarDePrimera(QVariantMap& Fila, const QString& Condicion, const QVariantList& Valores,
                         std::initializer_list<const char*> Columnas);
    TSqlConnection& Conexion();

    TXOQDatabase* m_db;
    TMDFacturacion& m_facturacion;
    TMDAlmacen& m_almacen;
};
