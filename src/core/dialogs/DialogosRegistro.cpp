#include "core/dialogs/DialogosRegistro.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/dialogs/DialogosComunes.h"
#include "core/dialogs/TStringGrid.h"
#include "core/dialogs/TextosINI.h"
#include "core/dialogs/TfGENERINI.h"
#include "core/dialogs/TfGENEVLIS.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/ui/Controles.h"

namespace
{

constexpr int kMaximoCamposClave = 5;

bool EsCampoHoraFecha(const TField* Campo)
{
    return Campo && Campo->DataType() == ftDateTime &&
           Campo->FieldName().contains(QLatin1String("HORA"), Qt::CaseInsensitive);
}

// A key value as Locate compares it: "HORA" date-time fields hold a time on the empty date.
QVariant ValorClaveLocate(const TField* Campo, const QString& Texto)
{
    if (!EsCampoHoraFecha(Campo))
        return Texto;
    const QTime hora = TextoAFechaHora(Texto).time();
    return QDateTime(FechaVacia().date(), hora);
}

QString TextoCampo(const TField* Campo)
{
    if (!Campo)
        return {};
    if (EsCampoHoraFecha(Campo))
        return Campo->AsDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    return Campo->AsString();
}

// Writes a text into a field; false when the field refuses it.
bool AsignarCampo(TField* Campo, const QString& Valor)
{
    if (!Campo)
        return false;
    try {
        if (EsCampoHoraFecha(Campo))
            TModuloDatos::SetTextHora(Campo, Valor);
        else
            Campo->SetAsString(Valor);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The field a requested element asks for: the part after the first ">".
QString CampoSolicitado(const QString& Elemento)
{
    const int mayor = Elemento.indexOf(QLatin1Char('>'));
    return mayor < 0 ? Elemento : Elemento.mid(mayor + 1).section(QLatin1Char('>'), 0, 0);
}

// Writes the grid's rows into the table's current row and posts it.
bool GrabarFilas(TXOQTable& Tabla, const TStringGrid& Grid, bool Editar)
{
    try {
        if (Editar)
            Tabla.Edit();
        else
            Tabla.Append();
        for (int fila = 1; fila < Grid.RowCount(); ++fila) {
            const QString nombre = Grid.Cells(0, fila).remove(QLatin1String("(*)")).trimmed();
            const QString valor = Grid.Cells(1, fila);
            if (!AsignarCampo(Tabla.FindField(nombre), valor))
                MensajeAviso(QStringLiteral("¡El valor ") + nombre + QStringLiteral(" = ") + valor +
                             QStringLiteral(" es incorrecto!"));
        }
        Tabla.Post();
        return true;
    } catch (const std::exception&) {
        try {
            Tabla.Cancel();
        } catch (const std::exception&) {
        }
        MensajeAviso(QStringLiteral("¡No ha sido posible grabar el registro!"));
        return false;
    }
}

} // namespace

bool MantenerRegistroSinTabla(const QString& NombreTabla, const QString& Clave,
                              const QString& CamposASolicitar, const QString& ValoresPorDefecto,
                              const QString& Modo, const QString& NombreBaseDatos)
{
    return MantenerRegistroSinTabla(NombreTabla, Clave, CamposASolicitar,
                                    ValoresPorDefecto.isEmpty() ? QStringList()
                                                                : ValoresPorDefecto.split(QLatin1Char(';')),
                                    Modo, NombreBaseDatos);
}

bool MantenerRegistroSinTabla(const QString& NombreTabla, const QString& Clave,
                              const QString& CamposASolicitar, const QStringList& ValoresPorDefecto,
                              const QString& Modo, const QString& NombreBaseDatos)
{
    TXOQTable tabla;
    tabla.SetTableName(NombreTablaReal(NombreTabla));
    if (!NombreBaseDatos.isEmpty())
        tabla.SetDatabaseName(NombreBaseDatos);
    else if (fGENEINIC && fGENEINIC->Database)
        tabla.SetDatabaseName(fGENEINIC->Database->DatabaseName());
    if (!AbrirEIniciarTablaOK(&tabla))
        return false;

    const bool editar = Modo == QLatin1String("Editar");
    const int numeroClave = qMin<int>(tabla.NombresCamposIndice.size(), kMaximoCamposClave);
    QStringList camposClave = tabla.NombresCamposIndice.mid(0, numeroClave);
    QStringList valoresClave;
    for (int i = 0; i < numeroClave; ++i)
        valoresClave << ExtraerElemento(i, Clave, QStringLiteral(";"));

    const QStringList elementos =
        CamposASolicitar.isEmpty() ? QStringList() : CamposASolicitar.split(QLatin1Char(';'));
    QStringList solicitados;
    for (const QString& elemento : elementos) {
        if (!elemento.isEmpty())
            solicitados << elemento;
    }
    QStringList porDefecto = ValoresPorDefecto;
    if (editar) {
        QVariantList valores;
        for (int i = 0; i < numeroClave; ++i)
            valores << ValorClaveLocate(tabla.FindField(camposClave.at(i)), valoresClave.at(i));
        if (numeroClave < 1 ||
            !tabla.Locate(camposClave.join(QLatin1Char(';')),
                          numeroClave == 1 ? valores.first() : QVariant(valores)))
            return false;
        if (porDefecto.isEmpty()) {
            for (const QString& elemento : solicitados)
                porDefecto << TextoCampo(tabla.FindField(CampoSolicitado(elemento)));
        }
    }
    if (numeroClave + solicitados.size() == 0)
        return false;

    TfGENEVLIS visor(QStringLiteral("VisorAgregarDatos"));
    TStringGrid* grid = visor.StringGrid;
    grid->SetRowCount(1 + numeroClave + solicitados.size());
    grid->SetCells(0, 0, QStringLiteral("Campo"));
    grid->SetCells(1, 0, QStringLiteral("Valor"));
    for (int i = 0; i < numeroClave; ++i) {
        grid->SetCells(0, i + 1, camposClave.at(i));
        grid->SetCells(1, i + 1, valoresClave.at(i));
    }
    for (int i = 0; i < solicitados.size(); ++i) {
        const QString& elemento = solicitados.at(i);
        visor.ListaTablasConexion << (elemento.contains(QLatin1Char('>')) ? elemento : QString());
        grid->SetCells(0, 1 + numeroClave + i, CampoSolicitado(elemento));
        grid->SetCells(1, 1 + numeroClave + i, porDefecto.value(i));
    }
    grid->SetFixedRows(1 + numeroClave);
    visor.SetCaption((editar ? QStringLiteral("Editar Registro en la Tabla ")
                             : QStringLiteral("Crear Registro en la Tabla ")) +
                     NombreTabla);
    if (visor.ShowModal() != mrOk)
        return false;
    return GrabarFilas(tabla, *grid, editar);
}

QString EditarRegistroINI(const QString& LineasRegistroINIPorDefecto,
                          const QString& LineasRegistroINI, const QString& Titulo,
                          const QString& TituloColumnas, const QString& OpcionesLineas,
                          const QString& Parametros)
{
    const QStringList fusion = FusionarRegistroINI(LineasRegistroINIPorDefecto, LineasRegistroINI);

    const QString formato = ValorParametro(QStringLiteral("Formato"), Parametros);
    if (!formato.isEmpty()) {
        // A 0 keeps the place the window remembers.
        TFormatoVentana nuevo;
        nuevo.Leer(formato, false);
        TFormatoVentana& recordado = TfGENERINI::Formato;
        recordado.Left = nuevo.Left ? nuevo.Left : recordado.Left;
        recordado.Top = nuevo.Top ? nuevo.Top : recordado.Top;
        recordado.Width = nuevo.Width ? nuevo.Width : recordado.Width;
        recordado.Height = nuevo.Height ? nuevo.Height : recordado.Height;
    }

    TfGENERINI ventana;
    ventana.SetCaption(Titulo.isEmpty() ? QStringLiteral("Editor de Registro INI") : Titulo);
    ventana.SetTitulosColumnas(ExtraerElemento(0, TituloColumnas, QStringLiteral(";")),
                               ExtraerElemento(1, TituloColumnas, QStringLiteral(";")));
    const QString descripcion = ValorParametro(QStringLiteral("Descripcion"), Parametros);
    ventana.Descripcion->SetCaption(descripcion);
    ventana.Descripcion->setVisible(!descripcion.isEmpty());
    const QString textoFusionUnido = UnirLineas(fusion);
    for (const QString& linea : LineasTexto(OpcionesLineas)) {
        const QString clave = NombreLinea(linea);
        ventana.OpcionesLineas << clave + QLatin1Char('=') +
                                      MarcarOpcionesValores(
                                          ValorLinea(linea),
                                          ValorParametro(clave, textoFusionUnido));
    }
    ventana.CargarLineas(fusion);

    if (ventana.ShowModal() == mrOk)
        return TextoLineas(ventana.LineasEditadas());
    if (ValorParametro(QStringLiteral("Accion"), Parametros) ==
        QLatin1String("CancelacionEfectiva"))
        return QStringLiteral("Cancelada");
    // Cancelled: the caller's text comes back as it was, so writing it back changes nothing.
    return LineasRegistroINI;
}

QString MantenerRegistroInstrucciones(const QString& LineasInstrucciones,
                                      const QString& ValoresPorDefecto)
{
    return EditarRegistroINI(ValoresPorDefecto.isEmpty() ? LineasInstrucciones : ValoresPorDefecto,
                             LineasInstrucciones, QStringLiteral("Mantenimiento de Instrucciones"),
                             QStringLiteral("Instrucción;Valor"));
}
