# bash completion for tessarin-cli

_tessarin_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="ls show search clip info export generate add edit rm import passwd dump create"
    local common="--password-stdin --json --help"
    local generator="--length --use --case --special --exclude"
    local fields="--general --username --url --email --expires --notes --app --app-params --from"

    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]}
    case $prev in
        --from|--app)
            _filedir
            return ;;
        --format)
            COMPREPLY=($(compgen -W "json csv db" -- "$cur"))
            return ;;
        --form)
            COMPREPLY=($(compgen -W "strong classic" -- "$cur"))
            return ;;
        --use)
            COMPREPLY=($(compgen -W "letters numbers both" -- "$cur"))
            return ;;
        --case)
            COMPREPLY=($(compgen -W "upper lower both" -- "$cur"))
            return ;;
        --expires)
            COMPREPLY=($(compgen -W "none" -- "$cur"))
            return ;;
        -a|--field)
            local IFS=$'\n'
            COMPREPLY=($(compgen -W "Entry Title
General Information
User Name
Password
Internet URL
E-Mail Address
Expiration Date
Entry Notes
Created Date
Modified Date
Application Path
Application Parameters" -- "$cur"))
            COMPREPLY=("${COMPREPLY[@]// /\\ }")
            return ;;
        --length|--exclude|--count|--timeout|--entry|--general|--username|--url|--email|--notes|--app-params|--title)
            return ;;
    esac

    local options
    case $command in
        show) options="-a --field --show-protected --entry" ;;
        clip) options="--timeout --entry" ;;
        export) options="--format" ;;
        generate) options="$generator --count" ;;
        add) options="$fields --generate --allow-duplicate $generator" ;;
        edit) options="--title --entry $fields --password --generate $generator" ;;
        rm) options="--entry" ;;
        passwd) options="--form --yes --remove" ;;
        create) options="--from --no-password" ;;
        *) options="" ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options $common" -- "$cur"))
        return
    fi
    # The file operands: information files, but for export's output.
    if [[ $command == export && $cword -ge 3 ]]; then
        _filedir
    else
        _filedir '@(TSP|tsp)'
    fi
}
complete -F _tessarin_cli tessarin-cli
