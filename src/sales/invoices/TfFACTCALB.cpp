/*
 * Lists the delivery notes within ranges of number, customer and date, with their amounts and
 * invoice, and opens a note or its lines from the current row. The window frame comes from
 * TVentanaConsultaVentas, and the methods here supply what is particular to notes: the checks, the
 * statement, the computed columns, the visible rows, their colour and their order. Sentencia
 * filters in the database by range and by type, whereas pending or invoiced is decided afterwards
 * in FilaVisible, on the rows loaded. The input must pass ValidacionDatosOK before Sentencia reads
 * it, because the statement converts the texts without checking them again.
 */
#include "sales/invoices/TfFACTCALB.h"

#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/CursorEspera.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// The names are fields of the result: AbreviaturaMoneda, BaseImponible and TotalAlbaran are
// appended by CompletarFilas, and NumeroFactura and NombreAgente are aliases in the statement.
// Renaming one means changing both places.
const QVector<TColumnaConsulta> kColumnasAlbaranes = {
    {"NumeroAlbaran", "Nº Albarán", 69},
    {"Fecha", {}, 70},
    {"CodigoCliente", "Cliente", 69},
    {"Nombre", {}, 212},
    {"AbreviaturaMoneda", "Mon", 30},
    {"BaseImponible", "B.Imponible", 76, true},
    {"TotalAlbaran", "Total Albarán", 77, true},
    {"SuPedido", "Su Pedido"},
    {"NumeroFactura", "N.Factura"},
    {"TipoEmbalaje", "T.Embalaje"},
    {"PesoNeto", "P.Neto"},
    {"NumeroBultos", "N.Bultos"},
    {"PesoBruto", "P.Bruto"},
    {"CodigoAgrupacion", "C.Agrupación", 86},
    {"CodigoAgente", "Agente", 48},
    {"NombreAgente", "Nombre Agente", 240},
};

// A note's invoice: the smallest of its lines', a line without invoice (or a note without
// lines) counting as 0.
qint64 NumeroFacturaNota(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }
} // namespace

TfFACTCALB::TfFACTCALB(QWidget* parent)
    : TVentanaConsultaVentas(parent, QStringLiteral("fFACTCALB"), Titulo(), kColumnasAlbaranes)
{
    // The dates start as the whole current year: in 2024, from 01/01/2024 to 31/12/2024.
    const QString anio = QString::number(Reloj::Hoy().year());
    EditDesdeFAlbaran = Edit("EditDesdeFAlbaran", QStringLiteral("Desde Fecha Albarán"), "01/01/" + anio, 0, 0);
    EditHastaFAlbaran = Edit("EditHastaFAlbaran", QStringLiteral("Hasta"), "31/12/" + anio, 0, 1);
    EditDesdeCliente = Edit("EditDesdeCliente", QStringLiteral("Desde Cliente"), "0", 1, 0);
    EditHastaCliente = Edit("EditHastaCliente", QStringLiteral("Hasta"), "999999999", 1, 1);
    EditDesdeAlbaran = Edit("EditDesdeAlbaran", QStringLiteral("Desde Nº Albarán"), "0", 2, 0);
    EditHastaAlbaran = Edit("EditHastaAlbaran", QStringLiteral("Hasta"), "999999999", 2, 1);
    CopiarDesdeAHasta(EditDesdeCliente, EditHastaCliente);
    for (QLineEdit* e : {EditDesdeCliente, EditHastaCliente})
        BuscarEnTabla(e, QStringLiteral("CLIENTE"));
    TipoAlbaranes = new QComboBox(this);
    TipoAlbaranes->setObjectName(QStringLiteral("TipoAlbaranes"));
    // The first entry added becomes the current one, so the window starts with "Normales".
    // Sentencia compares these very texts, so an entry renamed here alone would stop filtering.
    TipoAlbaranes->addItems({QStringLiteral("Normales"), QStringLiteral("Consignacion"), QStringLiteral("Todos")});
    PanelSeleccion->addWidget(new QLabel(QStringLiteral("Tipo"), this), 3, 0);
    PanelSeleccion->addWidget(TipoAlbaranes, 3, 1);

    QWidget* opciones = Grupo(QStringLiteral("Opciones"));
    PorFechaAlbaran = Opcion("PorFechaAlbaran", QStringLiteral("Por Fecha Albarán"), opciones);
    PorCliente = Opcion("PorCliente", QStringLiteral("Por Cliente"), opciones);
    PorNumeroAlbaran = Opcion("PorNumeroAlbaran", QStringLiteral("Por Nº Albarán"), opciones);
    PorCliente->setChecked(true);
    QWidget* situacion = Grupo(QStringLiteral("Situación"));
    // The window starts with the notes still to be invoiced.
    Pendientes = Situacion("Pendientes", QStringLiteral("Pendientes"), situacion, true);
    Facturados = Situacion("Facturados", QStringLiteral("Facturados"), situacion, false);
    ValoracionEnMonedaBase = Situacion("ValoracionEnMonedaBase", QStringLiteral("Valoración en Moneda Base"),
                                       Grupo({}), true);

    pbAccederA_IntroduccionAlbaranes =
        Boton("pbAccederA_IntroduccionAlbaranes", QStringLiteral("Introducción de Albaranes"),
              QStringLiteral("Acceso a la Introducción de Albaranes"));
    connect(pbAccederA_IntroduccionAlbaranes, &QPushButton::clicked, this,
            [this] { pbAccederA_IntroduccionAlbaranesClick(); });
    Terminar({QStringLiteral("Total B.Imponible"), QStringLiteral("Total Albaranes")});

    auto* pie = new QWidget(this);
    auto* fila = new QHBoxLayout(pie);
    const auto caja = [&](QLineEdit*& e, const char* Nombre, const QString& Etiqueta) {
        e = new QLineEdit(pie);
        e->setObjectName(QLatin1String(Nombre));
        e->setReadOnly(true);
        fila->addWidget(new QLabel(Etiqueta, pie));
        fila->addWidget(e);
    };
    caja(EditSuPedido, "EditSuPedido", QStringLiteral("Su Pedido"));
    caja(EditTipoEmbalaje, "EditTipoEmbalaje", QStringLiteral("T.Embalaje"));
    caja(EditPesoNeto, "EditPesoNeto", QStringLiteral("P.Neto"));
    caja(EditPesoBruto, "EditPesoBruto", QStringLiteral("P.Bruto"));
    caja(EditNumeroBultos, "EditNumeroBultos", QStringLiteral("Nº Bultos"));
    // Placed just above the last item the layout holds at this moment, so its position depends on
    // running after Terminar. The cast requires the window's layout to be a box layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(layout()->count() - 1, pie);
    // The connection belongs to the grid's present selection model. Giving the grid another model
    // would create a new selection model, and these boxes would no longer follow the current row.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MostrarFilaActual(); });

    ConectarOpciones({PorFechaAlbaran, PorCliente, PorNumeroAlbaran}, {Pendientes, Facturados});
    // Connected after the combo was filled, so that adding its entries does not start a query
    // during construction.
    connect(TipoAlbaranes, &QComboBox::currentIndexChanged, this, [this] { TipoAlbaranesChange(); });
    connect(pbTotales, &QPushButton::clicked, this, [this] {
        TCursorEspera espera;
        CalcularTotales();
    });
}

// Stops at the first field that fails. The limits of a range are not compared with each other:
// customers from 10 to 5 pass and simply match no note.
bool TfFACTCALB::ValidacionDatosOK()
{
    if (!EsFechaValida(EditDesdeFAlbaran->text(), QStringLiteral("Desde Fecha Albarán")) ||
        !EsFechaValida(EditHastaFAlbaran->text(), QStringLiteral("Hasta Fecha Albarán")) ||
        !EsEnteroValido(EditDesdeCliente->text(), QStringLiteral("Desde Cliente")) ||
        !EsEnteroValido(EditHastaCliente->text(), QStringLiteral("Hasta Cliente")) ||
        !EsEnteroValido(EditDesdeAlbaran->text(), QStringLiteral("Desde Nº Albarán")) ||
        !EsEnteroValido(EditHastaAlbaran->text(), QStringLiteral("Hasta Nº Albarán")))
        return false;
    // With both boxes clear FilaVisible would hide every row, so the query is refused here.
    if (!Pendientes->isChecked() && !Facturados->isChecked()) {
        MensajeAviso(QStringLiteral("¡Debe seleccionar al menos una Situación!"));
        return false;
    }
    return true;
}

// True when PARAALMA exists, can be read and its first row says "SI"; a missing table, a failed
// query, no rows or a null all count as no control. Looking in the catalogue first avoids querying
// a table that the database may not have.
bool TfFACTCALB::ControlAlmacenes() const
{
    TSqlConnection* c = Conexion();
    if (!c || !c->Catalogue().TableExists(QStringLiteral("PARAALMA")))
        return false;
    const TSqlResult r = c->Execute(QStringLiteral("SELECT ControlAlmacenes FROM PARAALMA"));
    return r.ok && !r.rows.isEmpty() && r.rows[0][0].toString() == QLatin1String("SI");
}

// The values are positional, so they must be appended in the order of the question marks, and
// Valores must arrive without earlier entries. Placeholders in Where come after the ones here, so
// their values have to be added once this returns; one in Join would fall between the valuation
// and the ranges.
QString TfFACTCALB::Sentencia(QVariantList& Valores, const QString& Join, const QString& Where)
{
    // Goes first because its question mark is in the select list, ahead of those in the
    // conditions.
    Valores << (ValoracionEnMonedaBase->isChecked() ? QStringLiteral("EnMonedaBase") : QString());
    // One line without invoice is enough to make the note 0: lines with invoices 120 and none give
    // 0, and lines with 120 and 125 give 120. A note without lines gives null, which
    // NumeroFacturaNota turns into 0. The outer joins keep notes whose currency or agent is not
    // found.
    QString sql = QStringLiteral(
        "SELECT A.*, dbo.fnTelvan_CalculaTotalesAlbaran(A.NumeroAlbaran, ?) AS TotalesAlbaran,"
        " (SELECT MIN(ISNULL(L.NumeroFactura, 0)) FROM LALBARAN L WHERE L.NumeroAlbaran = A.NumeroAlbaran)"
        " AS NumeroFactura, M.Abreviatura AS AbreviaturaMonedaNota, AG.Nombre AS NombreAgente"
        " FROM ALBARAN A ");
    sql += Join;
    sql += QStringLiteral(" LEFT JOIN MONEDA M ON A.CodigoMoneda = M.Codigo"
                          " LEFT JOIN AGENTE AG ON A.CodigoAgente = AG.Codigo AND A.CodigoAgente > 0"
                          "  WHERE A.NumeroAlbaran >= ?  AND A.NumeroAlbaran <= ?"
                          "  AND A.CodigoCliente >= ?  AND A.CodigoCliente <= ?"
                          "  AND A.Fecha >= ?  AND A.Fecha <= ?");
    // Number, customer and date, as in the conditions above and not as on the screen, where the
    // dates come first. Both ends of each range are included.
    Valores << EditDesdeAlbaran->text().trimmed().toLongLong() << EditHastaAlbaran->text().trimmed().toLongLong()
            << EditDesdeCliente->text().trimmed().toLongLong() << EditHastaCliente->text().trimmed().toLongLong()
            << TextoAFechaHora(EditDesdeFAlbaran->text()) << TextoAFechaHora(EditHastaFAlbaran->text());
    if (ControlAlmacenes()) {
        if (TipoAlbaranes->currentText() == QLatin1String("Normales"))
            sql += QStringLiteral(" AND (A.CodigoAlmacenEntrada = '' OR A.CodigoAlmacenEntrada IS NULL)");
        else if (TipoAlbaranes->currentText() == QLatin1String("Consignacion"))
            sql += QStringLiteral(" AND A.CodigoAlmacenEntrada <> '' AND A.CodigoAlmacenEntrada IS NOT NULL");
    }
    // Joined without parentheses, so a condition containing OR must bring its own: "X OR Y" would
    // otherwise let in notes that meet Y but lie outside the ranges.
    if (!Where.isEmpty())
        sql += QStringLiteral(" AND ") + Where;
    return sql;
}

// The base and the total from the totals text, rounded to the base currency; the currency
// abbreviation of the valuation.
void TfFACTCALB::CompletarFilas(TResultadoConsulta& r)
{
    // A field that is not in the result gives -1, and value() then returns an empty variant, so
    // the row gets an empty text instead of an index failure.
    const int totales = int(r.Campos.indexOf(QStringLiteral("TotalesAlbaran")));
    const int moneda = int(r.Campos.indexOf(QStringLiteral("AbreviaturaMonedaNota")));
    // The names are appended in the same order as the values added to each row below; both lists
    // must change together.
    r.Campos << QStringLiteral("AbreviaturaMoneda") << QStringLiteral("BaseImponible")
             << QStringLiteral("TotalAlbaran");
    // Sentencia read this same box to choose the valuation. The state must not change between the
    // two, or the abbreviation would not belong to the amounts.
    const bool base = ValoracionEnMonedaBase->isChecked();
    // The amounts are read with a decimal point, whatever the valuation. With two decimals in the
    // base currency, 100.456 becomes 100.46.
    const auto importe = [](const QString& Texto, const char* Clave) {
        return Redondear(TModuloDatos::DecimalesMonedaBase,
                         TextoANumero(ValorClave(QLatin1String(Clave), Texto), QStringLiteral("PuntoDecimal")));
    };
    for (QVector<QVariant>& f : r.Filas) {
        const QString t = f.value(totales).toString();
        f << (base ? TModuloDatos::AbreviaturaMonedaBase : f.value(moneda).toString()) << importe(t, "BaseImponible")
          << importe(t, "TotalAlbaran");
    }
}

// With both boxes ticked, notes with 0 and with a positive number are shown. With only Pendientes,
// a note invoiced in part still appears, because its smallest line number is 0.
bool TfFACTCALB::FilaVisible(int Fila) const
{
    const qint64 factura = NumeroFacturaNota(Modelo->Valor(Fila, QStringLiteral("NumeroFactura")));
    return (Facturados->isChecked() && factura > 0) || (Pendientes->isChecked() && factura == 0);
}

// Applies the same test as FilaVisible, so a note invoiced in part keeps the plain look of a
// pending one; the invalid QColor stands for no colour of its own.
QColor TfFACTCALB::ColorFila(int Fila) const
{
    return NumeroFacturaNota(Modelo->Valor(Fila, QStringLiteral("NumeroFactura"))) > 0 ? ColorTema(0x0000FF)
                                                                                        : QColor();
}

// The later fields settle ties: by customer, the notes of customer 20 follow each other by date,
// and those of one day by number. The last branch also serves when no option is ticked.
void TfFACTCALB::IndiceOrdenacion(QString& Nombre, QStringList& Campos) const
{
    if (PorFechaAlbaran->isChecked()) {
        Nombre = QStringLiteral("PorFechaAlbaran");
        Campos = {"Fecha", "NumeroAlbaran"};
    } else if (PorNumeroAlbaran->isChecked()) {
        Nombre = QStringLiteral("PorNumeroAlbaran");
        Campos = {"NumeroAlbaran"};
    } else {
        Nombre = QStringLiteral("PorCliente");
        Campos = {"CodigoCliente", "Fecha", "NumeroAlbaran"};
    }
}

// In the same order as the two captions given to Terminar in the constructor.
QStringList TfFACTCALB::CamposTotales() const { return {"BaseImponible", "TotalAlbaran"}; }

// Runs on each change of current row. Without one the boxes are emptied, so they do not keep the
// data of a note that is no longer current.
void TfFACTCALB::MostrarFilaActual()
{
    const int fila = FilaActual();
    const auto valor = [&](const char* Campo) {
        return fila < 0 ? QString() : ValorATexto(Modelo->Valor(fila, QLatin1String(Campo)));
    };
    EditSuPedido->setText(valor("SuPedido"));
    EditTipoEmbalaje->setText(valor("TipoEmbalaje"));
    EditPesoNeto->setText(valor("PesoNeto"));
    EditPesoBruto->setText(valor("PesoBruto"));
    EditNumeroBultos->setText(valor("NumeroBultos"));
}

// Returns nullptr without a current row, and otherwise whatever AbrirDocumento returns.
TForm* TfFACTCALB::pbAccederA_IntroduccionAlbaranesClick(QObject*)
{
    const int fila = FilaActual();
    if (fila < 0)
        return nullptr;
    return AbrirDocumento(QStringLiteral("TfFACTALBA"), QStringLiteral("Introducción de Albaranes"),
                          Modelo->Valor(fila, QStringLiteral("NumeroAlbaran")));
}

// Shows the lines behind the single invoice number of the list: a note listed with 0 may still
// have some lines invoiced, and here each line carries its own number.
void TfFACTCALB::VerDetalledeAlbaranClick(QObject*)
{
    const int fila = FilaActual();
    if (fila < 0)
        return;
    const QVariant numero = Modelo->Valor(fila, QStringLiteral("NumeroAlbaran"));
    // Each column entry gives title, field and width, and its field must be among those the
    // statement selects. The outer join keeps lines whose article is not in ARTICULO, with no
    // alternative code.
    VerDetalle(QStringLiteral("Detalle del Albarán: ") + numero.toString() + QStringLiteral(" de Fecha: ") +
                   Modelo->Valor(fila, QStringLiteral("Fecha")).toDate().toString(QStringLiteral("dd/MM/yyyy")),
               QStringLiteral("Lín,Linea,25\r\nAL,CodigoAlmacenSalida,17\r\nArticulo,CodigoArticulo,75\r\n"
                              "C.Alternativo,CodigoAlternativo,75\r\nDescripción,Descripcion,200\r\n"
                              "Cantidad,Cantidad,47\r\nPrecio,Precio,47\r\nImporte,Importe,64\r\n"
                              "N.Factura,NumeroFactura,51"),
               QStringLiteral("SELECT T1.Linea, T1.CodigoAlmacenSalida, T1.CodigoArticulo, T2.CodigoAlternativo, "
                              "T1.Descripcion, T1.Cantidad, T1.Precio, T1.Importe, T1.NumeroFactura "
                              "FROM LALBARAN T1 LEFT OUTER JOIN ARTICULO T2 ON T1.CodigoArticulo = T2.Codigo "
                              "WHERE T1.NumeroAlbaran = :Numero ORDER BY T1.Linea"),
               numero);
}

// The type is part of the statement, so a change needs a new query; hiding or showing the rows
// already loaded would not be enough.
void TfFACTCALB::TipoAlbaranesChange(QObject*) { EjecutarConsulta(); }
